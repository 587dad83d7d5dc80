# make run: install what is missing, configure, build and play.
# make test: the same, then every test.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
# Mesa's GL driver keeps a few allocations to exit, which LeakSanitizer would report in every
# test that opens GL; the sanitized runs look for every other fault.
ASAN_OPTIONS ?= detect_leaks=0:abort_on_error=1
export ASAN_OPTIONS

.PHONY: all deps build run test test-whole test-sanitize test-whole-sanitize bench bench-micro fuzz soak sounds clean web web-serve test-web test-web-levels

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	@scripts/run.sh $(BUILD)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

# make test-whole: every test binary once more, run whole in one process (no state may carry
# from one test to the next); BUILD=build-sanitize for the sanitized build.
test-whole: build
	@scripts/test-whole.sh $(BUILD) $(JOBS)

# The same tests built with the address and undefined-behaviour sanitizers.
test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize BUILD_TYPE=Debug \
		CMAKE_FLAGS="$(CMAKE_FLAGS) -DFERROLUNE_SANITIZE=ON -DFERROLUNE_BENCH=OFF"

# The whole-binary runs on the sanitized build, each binary split in 8 shards run side by side
# (the sanitized level runs are too slow for one process each).
test-whole-sanitize:
	@WHOLE_SHARDS=$${WHOLE_SHARDS:-8} $(MAKE) --no-print-directory test-whole BUILD=build-sanitize BUILD_TYPE=Debug \
		CMAKE_FLAGS="$(CMAKE_FLAGS) -DFERROLUNE_SANITIZE=ON -DFERROLUNE_BENCH=OFF"

# make fuzz: every fuzz target (clang, libFuzzer) for FUZZ_SECONDS each, or those of
# FUZZ_TARGETS (for example "font level"); a table of the coverage each reached.
FUZZ_SECONDS ?= 60
fuzz: deps
	@cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DFERROLUNE_FUZZ=ON $(CMAKE_FLAGS) > build-fuzz.configure.log || (cat build-fuzz.configure.log; exit 1)
	@cmake --build build-fuzz -j$(JOBS)
	@scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# make soak: every level with random input for SOAK_MINUTES game minutes each, sanitized,
# memory sampled; fails on a sanitizer report or memory growth over 5 % after the first minute.
# make soak SOAK_MODE=long: the memory check of a long play on the ordinary build: Levels 9,
# 11 and 12 (or SOAK_LEVELS) side by side for 20 game minutes, failing on growth over 1 %
# after the first 5.
SOAK_MINUTES ?= 20
SOAK_MODE ?=
soak:
ifeq ($(SOAK_MODE),long)
	@$(MAKE) --no-print-directory build
	@SOAK_LEVELS="$${SOAK_LEVELS:-9 11 12}" SOAK_PARALLEL=3 SOAK_SETTLE=5 SOAK_LIMIT=1 \
		scripts/soak.sh $(BUILD)/ferrolune $(SOAK_MINUTES)
else
	@$(MAKE) --no-print-directory build BUILD=build-sanitize BUILD_TYPE=Debug \
		CMAKE_FLAGS="$(CMAKE_FLAGS) -DFERROLUNE_SANITIZE=ON -DFERROLUNE_BENCH=OFF"
	@scripts/soak.sh build-sanitize/ferrolune $(SOAK_MINUTES)
endif

# make bench: the figures of whole runs of every level (one table, and the same in
# $(BUILD)/bench-figures.json); make bench-micro: the micro-benchmarks of each module.
# BENCH_FLAGS: for example --levels 11,12 --rounds 3 (the best of three) or --simulation-only.
bench: build
	@$(BUILD)/bench/ferrolune_figures --json $(BUILD)/bench-figures.json $(BENCH_FLAGS)
	@bench/neverball.sh $(BUILD)/bench-figures.json

bench-micro: build
	@$(BUILD)/bench/ferrolune_bench --benchmark_counters_tabular=true

# make sounds: regenerate assets/sounds and assets/music with our own generator (tools/soundgen).
# Only needed when a sound changes; it needs oggenc (apt-get install vorbis-tools).
sounds:
	@command -v oggenc > /dev/null || { echo "make sounds needs oggenc: sudo apt-get install vorbis-tools"; exit 1; }
	@mkdir -p build-soundgen
	@cmake -S tools/soundgen -B build-soundgen -DCMAKE_BUILD_TYPE=Release > build-soundgen/configure.log || (cat build-soundgen/configure.log; exit 1)
	@cmake --build build-soundgen -j$(JOBS)
	@build-soundgen/soundgen --assets assets

# make web: the browser version in build-web/site/ (WebAssembly + WebGL 2, built with Debian's
# emscripten and libraries built from Debian's sources); make web-serve serves it on
# http://127.0.0.1:8080/; make test-web runs the browser tests in headless Chromium.
web:
	@scripts/web/build.sh

web-serve: web
	@node tests/web/serve.mjs build-web/site 8080

test-web: web
	@scripts/web/test.sh

# All twelve levels won by the autopilot in the page (several minutes; test-web plays 1, 10, 12).
test-web-levels: web
	@WEB_ONLY=levels WEB_LEVELS=1,2,3,4,5,6,7,8,9,10,11,12 scripts/web/test.sh

clean:
	rm -rf build build-sanitize build-fuzz build-web build-web.configure.log build.configure.log build-sanitize.configure.log build-fuzz.configure.log
