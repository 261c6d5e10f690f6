# SPDX-License-Identifier: MIT
# Thin wrapper over the CMake presets: `make run` and `make test` do all the set-up.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# ccache hits for a clone in any folder: paths are hashed relative to the clone.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: run servers cluster demo test setup configure build package check-clean-install bench asan tsan fuzz web web-run clean

# The game in its window. SERVERS=1 starts the race relay and the backend beside it, on
# loopback, and stops them when the game ends.
SERVERS ?=
run: build
ifeq ($(SERVERS),1)
	@./build/servers/relay/brainory-relay & relay=$$!; \
	./build/servers/backend/brainory-backend & backend=$$!; \
	trap 'kill $$relay $$backend 2>/dev/null' EXIT INT TERM; \
	./build/app/brainory $(ARGS)
else
	./build/app/brainory $(ARGS)
endif

# The race relay and the backend alone, in the foreground (Ctrl+C stops both).
servers: build
	@./build/servers/relay/brainory-relay & relay=$$!; \
	trap 'kill $$relay 2>/dev/null' EXIT INT TERM; \
	./build/servers/backend/brainory-backend

# Many machines' set-up on this one: PostgreSQL, Redis, three relays, two backends and HAProxy
# on free loopback ports (deploy/README.md); Ctrl+C stops them all.
cluster: build
	@deploy/cluster.sh build

# The quiz engine on the console: a scripted game with its rounds, score and stars.
demo: build
	./build/app/demo/brainory_demo $(ARGS)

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

# The Debian packages (game, data, servers) in build/packages.
package: build
	cpack --config build/CPackConfig.cmake -B build/packages

# The packages installed with apt on a clean Debian made by debootstrap (root and the network).
check-clean-install: package
	packaging/check_clean_install.sh build/packages build/packages/installed.png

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

# The browser build in build-web/, its pages in build-web/page. scripts/setup-web installs
# emscripten and builds the libraries into a cache outside the tree, once.
web:
	@prefix="$$(scripts/setup-web --prefix)" && \
	cmake --preset web -DBRAINORY_WEB_PREFIX="$$prefix" > build-web-configure.log || (cat build-web-configure.log; exit 1)
	cmake --build --preset web -j $(JOBS)

# Serves the pages on localhost (WEB_PORT, else a free port) and prints their address.
WEB_PORT ?= 0
web-run: web
	node tests/web/page_server.mjs build-web/page $(WEB_PORT)

clean:
	rm -rf build build-asan build-tsan build-fuzz build-web
