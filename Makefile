# make run: install what is missing, configure, build and play.
# make test: the same, then every test.
JOBS ?= $(shell nproc)
BUILD ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-sanitize bench clean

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

# The same tests built with the address and undefined-behaviour sanitizers.
test-sanitize:
	@$(MAKE) --no-print-directory test BUILD=build-sanitize BUILD_TYPE=Debug \
		CMAKE_FLAGS="$(CMAKE_FLAGS) -DFERROLUNE_SANITIZE=ON -DFERROLUNE_BENCH=OFF"

bench: build
	@$(BUILD)/bench/ferrolune_bench --benchmark_counters_tabular=true

clean:
	rm -rf build build-sanitize build.configure.log build-sanitize.configure.log
