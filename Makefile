# make run     builds the three programs, nothing else, and starts starchart on the bundled
#              catalogue and setup, in run/ (make run OPTIONS=--tonight gives it options)
# make test    builds everything and runs the tests
# make bench    every benchmark, each figure beside its baseline measured in the same run
#              (BENCH_STARS: the catalogue sizes the scale benchmark charts)
# make catalogue MAG=8   writes every star to magnitude 8 to catalogues/STARS-mag8.DAT
# make deb     builds the Debian package starchart_VERSION_ARCH.deb beside the source directory
# make web     builds the web page into build-web/; make web-serve serves it on localhost:8000
BUILD ?= build
CMAKE_ARGS ?=
# How many jobs a build and the tests run: JOBS=N, else make's own -jN, else every core.
# MAKEFLAGS holds make's -j only while a recipe runs, so jobs is worked out there; cmake's
# own build is given it and none of this make's job server.
JOBS ?=
jobs = $(or $(JOBS),$(patsubst -j%,%,$(filter -j%,$(MAKEFLAGS))),$(shell nproc))
MAG ?= 8
BENCH_STARS ?= 10000 100000 1000000
WEB ?= build-web
PORT ?= 8000
# Debian's Emscripten finds its JavaScript optimiser's modules (acorn) only through this.
export NODE_PATH ?= /usr/share/nodejs

# A build directory made by make run leaves the tests and benchmarks out; one that has them
# keeps them, so make run after make test rebuilds nothing it need not.
PROGRAMS_ONLY = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DSTARCHART_BUILD_TESTS=OFF -DSTARCHART_BUILD_BENCHMARKS=OFF)
EVERYTHING = -DSTARCHART_BUILD_TESTS=ON -DSTARCHART_BUILD_BENCHMARKS=ON

.PHONY: all build programs run test bench catalogue install deb clean web web-serve test-web

all: build

build:
	@scripts/install-deps build suite
	cmake -S . -B $(BUILD) $(EVERYTHING) $(CMAKE_ARGS)
	MAKEFLAGS= cmake --build $(BUILD) -j $(jobs)

programs:
	@scripts/install-deps build
	cmake -S . -B $(BUILD) $(PROGRAMS_ONLY) $(CMAKE_ARGS)
	MAKEFLAGS= cmake --build $(BUILD) -j $(jobs) --target programs

run: programs
	@scripts/run-starchart $(BUILD) $(OPTIONS)

test:
	@scripts/install-deps build suite test
	cmake -S . -B $(BUILD) $(EVERYTHING) $(CMAKE_ARGS)
	MAKEFLAGS= cmake --build $(BUILD) -j $(jobs)
	ctest --test-dir $(BUILD) --output-on-failure -j $(jobs)

bench: build
	@scripts/install-deps test bench
	$(BUILD)/bench/starchart_bench
	bench/scale $(BUILD)/tools/render/starchart-render data $(BENCH_STARS)
	bench/start-up-cpu $(BUILD)/app/starchart-term data
	bench/count-wakeups $(BUILD)/app/starchart-term data --window $(BUILD)/app/starchart
	bench/window-memory $(BUILD)/app/starchart $(BUILD)/app/starchart-term data

catalogue:
	@scripts/install-deps data
	mkdir -p catalogues
	tools/make-catalogue --magnitude $(MAG) catalogues/STARS-mag$(MAG).DAT

# The page and what it loads, in $(WEB); compiled in build-emscripten/ beside it.
# scripts/install-deps web installs the tool chain and fetches ERFA's source, as it installs
# any other dependency; the build itself downloads nothing.
web:
	@scripts/install-deps web
	emcmake cmake -S . -B build-emscripten -DCMAKE_BUILD_TYPE=MinSizeRel -DSTARCHART_WEB_DIR=$(abspath $(WEB)) >/dev/null
	MAKEFLAGS= cmake --build build-emscripten -j $(jobs)

web-serve: web
	@echo "starchart at http://localhost:$(PORT)/ (Ctrl+C stops the server)"
	cd $(WEB) && python3 -m http.server $(PORT) --bind 127.0.0.1

test-web:
	tests/web/run-web-tests $(BUILD)

# Into CMAKE_INSTALL_PREFIX (/usr/local unless configured otherwise), with sudo when not root.
install: build
	$(if $(filter 0,$(shell id -u)),,sudo) cmake --install $(BUILD)

# DEB_BUILD_OPTIONS=nocheck builds neither the tests nor their build dependencies.
deb:
	@scripts/install-deps build package $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),,suite test)
	dpkg-buildpackage -us -uc -b $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),-Pnocheck)
	@echo "Package: $$(cd .. && pwd)/starchart_$$(dpkg-parsechangelog -S Version)_$$(dpkg-architecture -qDEB_HOST_ARCH).deb"

clean:
	rm -rf $(BUILD) build-emscripten $(WEB)
