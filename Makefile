# KWIL.DLL: make | make test | make demo | make bench | make fuzz | make dist
# Every target installs what is missing first (scripts/bootstrap.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WIN_BUILD := build/win
NATIVE_BUILD := build/native
BENCH_BUILD := build/bench-native
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 60

.PHONY: all bootstrap win native fuzz-build test test-native test-win demo bench fuzz dist clean

all: win

bootstrap:
	@sh scripts/bootstrap.sh

win: bootstrap
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKWIL_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)

native: bootstrap
	@cmake -S . -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(NATIVE_BUILD) -j $(JOBS)

test: win native fuzz-build dist
	@sh scripts/run-tests.sh

# build/dist/kwil-<version>.zip: what a client ships and builds against.
dist: win
	@sh scripts/dist.sh

demo: win
	@sh scripts/demo.sh

bench: win dist bootstrap
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKWIL_SANITIZE=OFF >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@sh scripts/run-bench.sh

# The fuzz harnesses (clang, libFuzzer, ASan and UBSan).
fuzz-build: bootstrap
	@cmake -S fuzz -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

# Each harness for FUZZ_SECONDS seconds: executions and findings per harness.
fuzz: fuzz-build
	@FUZZ_SECONDS=$(FUZZ_SECONDS) sh scripts/run-fuzz.sh

clean:
	rm -rf build
