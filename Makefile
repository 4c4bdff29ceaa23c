# The two commands of the README: `make play` and `make test`. Everything else is a helper.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD_DIR ?= build
MAKEFLAGS += --no-print-directory
# The install-* scripts keep apt's and npm's full output in log files here.
export HUEHAULER_LOG_DIR := $(abspath $(BUILD_DIR))

.PHONY: deps build play test asan clean

deps:
	@tools/install-deps

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS)

# Only the program and the assets it reads: the tests and benchmarks wait for `make test`.
play: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET) -j $(JOBS) --target huehauler
	$(BUILD_DIR)/huehauler $(ARGS)

# ctest-under-xvfb TREE: the tests of TREE under a private Xvfb, whose own messages go to
# TREE/xvfb.log (named when a test fails: a display that did not start shows there).
define ctest-under-xvfb
	@: > $(1)/xvfb.log
	@xvfb-run -a -e $(1)/xvfb.log -s "-screen 0 1080x1920x24" ctest --test-dir $(1) --output-on-failure -j $(JOBS) \
	  || { echo "make: tests failed in $(1); the display server's messages are in $(1)/xvfb.log"; exit 1; }
endef

# The whole suite, the whole suite again under AddressSanitizer and UBSan, then the browser
# build played in headless Chromium. Window tests need a display: one private Xvfb per run, so
# CI needs none of its own.
test: build
	$(call ctest-under-xvfb,$(BUILD_DIR))
	@$(MAKE) asan
	@$(MAKE) test-web

asan: export ASAN_OPTIONS := detect_leaks=1:abort_on_error=1
asan: export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
asan: export LSAN_OPTIONS := suppressions=$(CURDIR)/tools/lsan.supp
asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	$(call ctest-under-xvfb,build-asan)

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
	xvfb-run -a -e $(BUILD_DIR)/xvfb.log -s "-screen 0 1080x1920x24" $(BUILD_DIR)/huehauler-bench --out $(BUILD_DIR)/bench.json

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
# needs no root. DESTDIR= stages the same tree. What is installed is the release build, stripped.
PREFIX ?= /usr/local
RELEASE_DIR := build-release
INSTALLED_TARGETS := huehauler huehauler_icon

.PHONY: install package release-program

release-program: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target $(INSTALLED_TARGETS)

install: release-program
	cmake --install $(RELEASE_DIR) --strip --prefix $(PREFIX)
	@command -v update-desktop-database >/dev/null && update-desktop-database -q $(PREFIX)/share/applications 2>/dev/null || true
	@command -v gtk-update-icon-cache >/dev/null && gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor 2>/dev/null || true

# The Debian package of the same tree (cmake/Packaging.cmake): $(BUILD_DIR)/huehauler_<version>_amd64.deb.
package: release-program
	@rm -rf $(RELEASE_DIR)/package
	@cd $(RELEASE_DIR) && cpack -G DEB -B $(CURDIR)/$(RELEASE_DIR)/package >$(CURDIR)/$(RELEASE_DIR)/cpack.log 2>&1 \
	  || { echo "make: cpack failed; its output is in $(RELEASE_DIR)/cpack.log"; exit 1; }
	@mkdir -p $(BUILD_DIR)
	@for deb in $(RELEASE_DIR)/package/huehauler_*.deb; do cp $$deb $(BUILD_DIR)/ && echo "make: $(BUILD_DIR)/$${deb##*/}"; done
