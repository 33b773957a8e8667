# Two commands for a fresh machine: `make run` builds a Release engine and
# starts it (it needs only g++, cmake and make); `make test` first installs
# whatever the tests need (.ci/install-deps, quick when all is there), then
# builds and runs every test. KORVEX_WERROR=ON (as CI sets it) makes
# compiler warnings errors.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 4
JOBS ?= $(shell nproc 2>/dev/null || echo 4)
KORVEX_WERROR ?= OFF

.PHONY: all deps build run test sanitize-test fuzz bench clean

all: build

deps:
	./.ci/install-deps

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DKORVEX_WERROR=$(KORVEX_WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/korvex

# The build after the installer, so that it finds GoogleTest.
test: deps
	$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer; any
# report fails the run.
sanitize-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVEX_SANITIZE=ON -DKORVEX_BENCH=OFF \
	  -DKORVEX_WERROR=$(KORVEX_WERROR)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure --no-tests=error -j $(JOBS)

# Whole UCI sessions through the command loop under libFuzzer with ASan and
# UBSan, FUZZ_WORKERS processes for FUZZ_SECONDS. A crash, a leak, an input
# running past -timeout, running out of memory or leaving the board
# inconsistent fails the run; the input is saved as $(FUZZ_BUILD)/crash-*
# (or timeout-*, leak-*, oom-*) to read back with
#   KORVEX_FUZZ_VERBOSE=1 ./$(FUZZ_BUILD)/korvex_uci_fuzz FILE
# New inputs gather in $(FUZZ_BUILD)/corpus; fuzz/corpus holds the seeds.
fuzz:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DKORVEX_FUZZ=ON -DKORVEX_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target korvex_uci_fuzz
	mkdir -p $(FUZZ_BUILD)/corpus
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ./$(FUZZ_BUILD)/korvex_uci_fuzz \
	  -fork=$(FUZZ_WORKERS) -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=20 -max_len=8192 -rss_limit_mb=4096 \
	  -dict=fuzz/uci.dict -artifact_prefix=$(FUZZ_BUILD)/ -print_funcs=0 -print_final_stats=1 \
	  $(FUZZ_BUILD)/corpus fuzz/corpus

bench: build
	./$(BUILD)/korvex_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
