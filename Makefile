# The two commands: `make run` and `make test`. Both install what is missing first.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build configure deps snapshots asan clean

deps:
	@scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/build.ninja ]; then \
	  cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/src/corvellianspur

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 300

snapshots: build
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/tools/snapshots $(BUILD_DIR)/snapshots

# Every test and the snapshots under AddressSanitizer and UBSan, leak check on,
# in build-asan/ (minutes of its own, so not part of `test`).
asan: deps
	@JOBS=$(JOBS) scripts/asan-check

clean:
	@rm -rf $(BUILD_DIR)
