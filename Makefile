# A thin front for CMake: the builds themselves live in the build folders named below.
# Each target first has tools/deps.sh install the Debian packages it needs (INSTALL_MISSING=no:
# only report them).
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PACKAGE_BUILD ?= build-package
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
INSTALL_MISSING ?= yes
export INSTALL_MISSING
MAKEFLAGS += --no-print-directory
SOURCES := $(wildcard src/*.h src/*.cpp tests/*.h tests/*.cpp bench/*.cpp)
DEPS := tools/deps.sh

# Playing needs no test tools, so a build folder gets its tests only once they are asked for.
CONFIGURE := cmake -S . -DQUORVANE_WERROR=ON -B
configure = @[ -f $(1)/CMakeCache.txt ] || $(CONFIGURE) $(1) -DQUORVANE_TESTS=OFF
with_tests = @grep -qsx 'QUORVANE_TESTS:BOOL=ON' $(1)/CMakeCache.txt || \
	$(CONFIGURE) $(1) -DQUORVANE_TESTS=ON $(2)

.PHONY: all play test lint format install package bench memcheck clean

all:
	@$(DEPS) play
	$(call configure,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

play:
	@$(DEPS) play
	$(call configure,$(BUILD)) >/dev/null
	@cmake --build $(BUILD) --target quorvane -j $(JOBS) >/dev/null
	@# Leaving with the end-of-file key (status 1) is a normal way to stop playing.
	@$(BUILD)/quorvane || [ $$? -eq 1 ]

# The whole suite twice: as shipped, then under AddressSanitizer and UBSan.
test:
	@$(DEPS) test
	$(call with_tests,$(BUILD))
	$(call with_tests,$(SANITIZE_BUILD),-DQUORVANE_SANITIZE=ON)
	cmake --build $(BUILD) -j $(JOBS)
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# clang-tidy reads the compile commands that configuring $(BUILD) writes.
lint:
	@$(DEPS) lint
	$(call with_tests,$(BUILD))
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy --quiet -p $(BUILD) $(filter %.cpp,$(SOURCES))
	cppcheck --enable=warning,style,performance,portability --std=c++17 --language=c++ \
		--inline-suppr --error-exitcode=1 --quiet -I src src tests bench

format:
	clang-format -i $(SOURCES)

install:
	@$(DEPS) play
	$(call configure,$(BUILD))
	cmake --build $(BUILD) --target quorvane -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package from a build of its own, with Debian's compiler flags and full hardening.
# The suite runs on that very build before it is packed, so the package holds what was
# tested. Its times are the last commit's (or SOURCE_DATE_EPOCH's), so the same commit always
# gives the same bytes.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	@$(DEPS) package
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
		-DQUORVANE_TESTS=ON -DQUORVANE_DEBIAN=ON \
		$(if $(MAINTAINER),-DQUORVANE_MAINTAINER="$(MAINTAINER)") \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	ctest --test-dir $(PACKAGE_BUILD) --output-on-failure -j $(JOBS)
	cd $(PACKAGE_BUILD) && \
		SOURCE_DATE_EPOCH=$${SOURCE_DATE_EPOCH:-$$(git log -1 --format=%ct 2>/dev/null)} cpack
	@ls $(PACKAGE_BUILD)/*.deb

# The tests that play the game again, with every game under valgrind's memcheck (any error
# fails the game's test); the tests play fewer generated streams, as each game then takes
# about a second.
MEMCHECK := valgrind --quiet --error-exitcode=99 --leak-check=full
memcheck:
	@$(DEPS) memcheck
	$(call with_tests,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)
	QUORVANE_GAME_WRAPPER="$(MEMCHECK)" \
		ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -L quorvane_game_test

bench:
	@$(DEPS) bench
	$(call configure,$(BUILD))
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PACKAGE_BUILD)
