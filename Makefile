# The two commands of the README: `make play` and `make test`. Everything else is a helper.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR ?= build

.PHONY: deps build play test asan clean

deps:
	@tools/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

play: build
	$(BUILD_DIR)/huehauler $(ARGS)

# Window tests need a display: one private Xvfb for the whole run, so CI needs none of its own.
test: build
	xvfb-run -a -s "-screen 0 1080x1920x24" \
	  ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 xvfb-run -a -s "-screen 0 1080x1920x24" \
	  ctest --test-dir build-asan --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan build-release
