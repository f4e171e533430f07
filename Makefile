# KWIL.DLL: make | make test | make demo | make bench | make dist
# Every target installs what is missing first (scripts/bootstrap.sh).

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
WIN_BUILD := build/win
NATIVE_BUILD := build/native
BENCH_BUILD := build/bench-native

.PHONY: all bootstrap win native test test-native test-win demo bench dist clean

all: win

bootstrap:
	@sh scripts/bootstrap.sh

win: bootstrap
	@cmake -S . -B $(WIN_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKWIL_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(WIN_BUILD) -j $(JOBS)

native: bootstrap
	@cmake -S . -B $(NATIVE_BUILD) -DCMAKE_BUILD_TYPE=Debug >/dev/null
	@cmake --build $(NATIVE_BUILD) -j $(JOBS)

test: win native dist
	@sh scripts/run-tests.sh

# build/dist/kwil-<version>.zip: what a client ships and builds against.
dist: win
	@sh scripts/dist.sh

demo: win
	@sh scripts/demo.sh

bench: win bootstrap
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DKWIL_SANITIZE=OFF -DCMAKE_CXX_FLAGS=-O2 >/dev/null
	@cmake --build $(BENCH_BUILD) -j $(JOBS)
	@sh scripts/run-bench.sh

clean:
	rm -rf build
