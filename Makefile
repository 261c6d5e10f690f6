# Thin wrapper over the CMake presets: `make run` and `make test` do all the set-up.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run demo test setup configure build bench asan tsan fuzz clean

# The window shows the host's showcase scene until the game's own scenes replace it.
run: build
	./build/host/showcase/brainory_showcase $(ARGS)

# The quiz engine on the console: a scripted game with its rounds, score and stars.
demo: build
	./build/app/brainory $(ARGS)

# Every suite, then the same suites again under the address and undefined-behaviour sanitizers.
test: build
	ctest --preset default -j $(JOBS)
	$(MAKE) --no-print-directory asan

setup:
	@scripts/setup

# Configuring again is cheap and picks up folders that arrived since the last run.
configure: setup
	@cmake --preset default > build-configure.log || (cat build-configure.log; exit 1)

build: configure
	cmake --build --preset default -j $(JOBS)

bench: build
	scripts/bench

asan: setup
	@cmake --preset asan > build-asan-configure.log || (cat build-asan-configure.log; exit 1)
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The suites under the thread sanitizer (build-tsan/).
tsan: setup
	@cmake --preset tsan > build-tsan-configure.log || (cat build-tsan-configure.log; exit 1)
	cmake --build --preset tsan -j $(JOBS)
	ctest --preset tsan -j $(JOBS)

fuzz: setup
	@[ -f build-fuzz/build.ninja ] || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build build-asan build-tsan build-fuzz
