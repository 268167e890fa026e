# The two commands of the README: `make run` starts the demonstration program
# in this terminal, `make test` builds and runs every test, twice: a normal
# build and one under AddressSanitizer and UndefinedBehaviorSanitizer.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-normal test-asan bench clean fuzz

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/demo && ./vyx_demo

test: test-normal test-asan

test-normal: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVYX_SANITIZE=ON -DVYX_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Each fuzz target for a few seconds (clang's libFuzzer, in a build of its
# own); longer: make fuzz FUZZ_SECONDS=600
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYX_FUZZ=ON -DVYX_SANITIZE=ON -DVYX_BENCH=OFF -DVYX_WERROR=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DVYX_FUZZ_SECONDS=$(or $(FUZZ_SECONDS),5) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target fuzz

bench: build
	scripts/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
