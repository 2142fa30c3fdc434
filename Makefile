# A thin front for CMake: the builds themselves live in the build folders named below.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
PACKAGE_BUILD ?= build-package
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
SOURCES := $(wildcard src/*.h src/*.cpp tests/*.h tests/*.cpp bench/*.cpp)

.PHONY: all play test lint format install package bench clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DQUORVANE_WERROR=ON

$(SANITIZE_BUILD)/Makefile:
	cmake -S . -B $(SANITIZE_BUILD) -DQUORVANE_WERROR=ON -DQUORVANE_SANITIZE=ON

play: $(BUILD)/Makefile
	@cmake --build $(BUILD) --target quorvane -j $(JOBS) >/dev/null
	@# Leaving with the end-of-file key (status 1) is a normal way to stop playing.
	@$(BUILD)/quorvane || [ $$? -eq 1 ]

# The whole suite twice: as shipped, then under AddressSanitizer and UBSan.
test: all $(SANITIZE_BUILD)/Makefile
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

# clang-tidy reads the compile commands that configuring $(BUILD) writes.
lint: $(BUILD)/Makefile
	clang-format --dry-run --Werror $(SOURCES)
	clang-tidy --quiet -p $(BUILD) $(filter %.cpp,$(SOURCES))
	cppcheck --enable=warning,style,performance,portability --std=c++17 --language=c++ \
		--inline-suppr --error-exitcode=1 --quiet -I src src tests bench

format:
	clang-format -i $(SOURCES)

install: $(BUILD)/Makefile
	cmake --build $(BUILD) --target quorvane -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package from a build of its own, with Debian's compiler flags and full hardening.
package: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
package:
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
		-DQUORVANE_TESTS=OFF -DQUORVANE_DEBIAN_DOCS=ON \
		$(if $(MAINTAINER),-DQUORVANE_MAINTAINER="$(MAINTAINER)") \
		-DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	cd $(PACKAGE_BUILD) && cpack
	@ls $(PACKAGE_BUILD)/*.deb

bench: $(BUILD)/Makefile
	cmake --build $(BUILD) --target bench

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(PACKAGE_BUILD)
