# A thin front for CMake: the builds themselves live in $(BUILD) and $(SANITIZE_BUILD).
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory
SOURCES := $(wildcard src/*.h src/*.cpp tests/*.h tests/*.cpp)

.PHONY: all play test lint format clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DQUORVANE_WERROR=ON

$(SANITIZE_BUILD)/Makefile:
	cmake -S . -B $(SANITIZE_BUILD) -DQUORVANE_WERROR=ON -DQUORVANE_SANITIZE=ON

play: $(BUILD)/Makefile
	@cmake --build $(BUILD) --target quorvane -j $(JOBS) >/dev/null
	@$(BUILD)/quorvane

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
		--inline-suppr --error-exitcode=1 --quiet -I src src tests

format:
	clang-format -i $(SOURCES)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
