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

XVFB := xvfb-run -a -s "-screen 0 1080x1920x24"

# The whole suite, the whole suite again under AddressSanitizer and UBSan, then the browser
# build played in headless Chromium. Window tests need a display: one private Xvfb per run, so
# CI needs none of its own.
test: build
	$(XVFB) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory asan
	@$(MAKE) --no-print-directory test-web

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  $(XVFB) ctest --test-dir build-asan --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-asan build-release

# The browser build (README: "Play on a phone"). Its own packages come from tools/install-web-deps,
# so the desktop build stays lean; Bullet for WebAssembly is compiled once under build-web/.
WEB_DIR ?= build-web
# Only a HOST given on the command line opens the server beyond this machine (and only a PORT
# given there moves it: either may be set in the environment for other programs).
WEB_HOST := $(if $(filter command line,$(origin HOST)),$(HOST),127.0.0.1)
WEB_PORT := $(if $(filter command line,$(origin PORT)),$(PORT),8080)

.PHONY: web serve-web test-web

web: deps
	@tools/install-web-deps
	@tools/web/build-web $(WEB_DIR)

serve-web: web
	node tools/web/serve.mjs --root $(WEB_DIR) --host $(WEB_HOST) --port $(WEB_PORT)

# The browser test: builds the web version, plays it in headless Chromium as a phone.
test-web:
	@tools/web/test-web $(WEB_DIR)

# Saved progress against crashes in full: the program killed 500 times while it saves (`make
# test` runs a short form of the same test).
SAVE_KILLS ?= 500
# The readers of the preferences file and of the authored files under libFuzzer, FUZZ_SECONDS
# each; inputs that find a fault land in build-fuzz/faults/ (see fuzz/run-fuzzers).
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: soak-saves fuzz

soak-saves: build
	HUEHAULER_SAVE_KILLS=$(SAVE_KILLS) $(BUILD_DIR)/tests/test_reliability --gtest_filter='SaveKill.*'

fuzz: deps
	@tools/install-fuzz-deps
	@cmake -S fuzz -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	fuzz/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)

# The performance report: builds the release tree (build-release: the report, the program it
# measures, the bare SDL2 + GL baseline and the first-frame probe), copies the report to
# $(BUILD_DIR)/huehauler-bench and runs it under a private Xvfb. It prints a summary and
# writes $(BUILD_DIR)/bench.json; the copy measures the release tree wherever it is run from.
.PHONY: bench

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target huehauler-bench
	@mkdir -p $(BUILD_DIR)
	@cp build-release/huehauler-bench $(BUILD_DIR)/huehauler-bench
	xvfb-run -a -s "-screen 0 1080x1920x24" $(BUILD_DIR)/huehauler-bench --out $(BUILD_DIR)/bench.json

# The long run in full: the greedy bot plays SOAK_LEVELS levels under AddressSanitizer and
# UBSan, and the run's soak report (pool sizes, non-finite positions, resident memory at the
# baseline level and at the end) must show no growth and nothing from a sanitizer. `make test`
# runs a short form of the same test. A small quarantine of freed memory lets it fill up well
# before the baseline level, so its growth is not mistaken for the game's.
SOAK_LEVELS ?= 1000

.PHONY: soak

soak: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS) --target huehauler test_robustness
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:quarantine_size_mb=8 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ALSOFT_DRIVERS=null HUEHAULER_SOAK_LEVELS=$(SOAK_LEVELS) build-asan/tests/test_robustness --gtest_filter='Soak.*'

# Installs the program, its assets, the menu entry and the icon under PREFIX (bin/huehauler,
# share/huehauler/, share/applications/, share/icons/hicolor/): `make install PREFIX=~/.local`
# needs no root. DESTDIR= stages the same tree for a package.
PREFIX ?= /usr/local

.PHONY: install

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)
	@command -v update-desktop-database >/dev/null && update-desktop-database -q $(PREFIX)/share/applications 2>/dev/null || true
	@command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor 2>/dev/null || true
