# make run     builds starchart and starts it on the bundled catalogue and setup, in run/
# make test    builds everything and runs the tests
# make catalogue MAG=8   writes every star to magnitude 8 to catalogues/STARS-mag8.DAT
BUILD ?= build
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
MAG ?= 8

.PHONY: all build run test bench catalogue install clean

all: build

build:
	@scripts/install-deps build
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/run-starchart $(BUILD)

test:
	@scripts/install-deps build test
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/starchart_bench

catalogue:
	@scripts/install-deps data
	mkdir -p catalogues
	tools/make-catalogue --magnitude $(MAG) catalogues/STARS-mag$(MAG).DAT

# Into CMAKE_INSTALL_PREFIX (/usr/local unless configured otherwise), with sudo when not root.
install: build
	$(if $(filter 0,$(shell id -u)),,sudo) cmake --install $(BUILD)

clean:
	rm -rf $(BUILD)
