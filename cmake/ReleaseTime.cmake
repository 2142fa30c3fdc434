# release_time(FORMAT VARIABLE): the release's moment, noon UTC on QUORVANE_RELEASE_DATE, in
# one of date's formats: +%s gives seconds since the epoch, -R the date as Debian's
# changelog writes an entry's (RFC 5322, weekday and all). What is shipped takes every time
# it holds from here, so the same source gives the same bytes whenever it is built.
include_guard(GLOBAL)

function(release_time format variable)
  execute_process(COMMAND date -u ${format} -d "${QUORVANE_RELEASE_DATE} 12:00" OUTPUT_VARIABLE time
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} ${time} PARENT_SCOPE)
endfunction()
