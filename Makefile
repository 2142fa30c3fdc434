# A thin front for CMake: the build itself lives in $(BUILD).
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
MAKEFLAGS += --no-print-directory

.PHONY: all play test clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/Makefile:
	cmake -S . -B $(BUILD) -DQUORVANE_WERROR=ON

play: $(BUILD)/Makefile
	@cmake --build $(BUILD) --target quorvane -j $(JOBS) >/dev/null
	@$(BUILD)/quorvane

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
