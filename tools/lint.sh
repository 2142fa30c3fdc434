#!/bin/bash
# Checks, or formats, every language the project is written in, with one linter and one
# formatter each:
#   C++               clang-tidy and cppcheck; clang-format
#   JavaScript        ESLint's recommended rules; Prettier
#   JSON, CSS, YAML   Prettier (the page's facts, manifest and style, npm's package files)
#   Python            flake8 (pyflakes and pycodestyle); Black
#   shell             shellcheck; shfmt
#   CMake             cmake-lint; cmake-format
# Every checker runs, whatever an earlier one found, and the run fails naming those that
# found something. The settings are the project's own: .clang-format, .clang-tidy,
# eslint.config.cjs, .flake8, pyproject.toml, .cmake-format.yaml and .editorconfig.
#
# Usage, from the source folder: tools/lint.sh lint|format BUILD_FOLDER
# BUILD_FOLDER holds the compile commands clang-tidy reads; NODE_PATH names the node_modules
# folder that holds ESLint and Prettier.
set -u

me=tools/lint.sh
case $#:${1:-} in
2:lint | 2:format) ;;
*)
    echo "usage: $me lint|format BUILD_FOLDER" >&2
    exit 2
    ;;
esac
mode=$1 build=$2
npm_tools=${NODE_PATH:?names the folder of ESLint and Prettier}/.bin

# The project's own folders: the build folders beside them, and npm's node_modules, are not.
folders=(src tests bench tools web data doc cmake .ci)
# The project's files whose names match the given patterns, at its top and in its folders,
# sorted: a file of a kind is linted wherever it is put.
files() {
    local names=()
    for pattern in "$@"; do
        names+=(${names[0]+-o} -name "$pattern")
    done
    {
        find . -maxdepth 1 -type f \( "${names[@]}" \) -printf '%P\n'
        find "${folders[@]}" -name node_modules -prune -o -type f \( "${names[@]}" \) -print
    } | LC_ALL=C sort
}
mapfile -t cxx < <(files '*.cpp' '*.h')
mapfile -t javascript < <(files '*.js' '*.cjs' '*.mjs')
# npm writes its package files as Prettier formats them (as JSON.stringify does).
mapfile -t json_css_yaml < <(files '*.json' '*.webmanifest' '*.css' '*.yaml')
mapfile -t python < <(files '*.py')
mapfile -t shell < <(files '*.sh' && echo .ci/run)
mapfile -t cmake < <(files CMakeLists.txt '*.cmake')

failed=()
run() { # NAME COMMAND...
    local name=$1
    shift
    "$@" || failed+=("$name")
}

if [ "$mode" = format ]; then
    run clang-format clang-format -i "${cxx[@]}"
    run Prettier "$npm_tools/prettier" --log-level=warn --write "${javascript[@]}" "${json_css_yaml[@]}"
    run Black black --quiet "${python[@]}"
    run shfmt shfmt -w "${shell[@]}"
    run cmake-format cmake-format -i "${cmake[@]}"
else
    # clang-tidy lints the sources this build compiles; the others (those that only the
    # cross-builds' tests compile) want the compile commands of their own build folder.
    here=$(pwd -P)
    compiled=()
    for source in "${cxx[@]}"; do
        case $source in
        *.cpp) grep -qF "\"file\": \"$here/$source\"" "$build/compile_commands.json" &&
            compiled+=("$source") ;;
        esac
    done
    run clang-tidy clang-tidy --quiet -p "$build" "${compiled[@]}"
    run cppcheck cppcheck --enable=warning,style,performance,portability --std=c++17 \
        --language=c++ --inline-suppr --error-exitcode=1 --quiet -I src src tests bench
    run clang-format clang-format --dry-run --Werror "${cxx[@]}"
    run ESLint "$npm_tools/eslint" --config eslint.config.cjs --max-warnings 0 "${javascript[@]}"
    run Prettier "$npm_tools/prettier" --log-level=warn --check "${javascript[@]}" "${json_css_yaml[@]}"
    run flake8 flake8 "${python[@]}"
    run Black black --check --quiet "${python[@]}"
    run shellcheck shellcheck "${shell[@]}"
    run shfmt shfmt -d "${shell[@]}"
    run cmake-lint cmake-lint --suppress-decorations "${cmake[@]}"
    run cmake-format cmake-format --check "${cmake[@]}"
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "$me: ${failed[*]} found something to mend" >&2
    exit 1
fi
