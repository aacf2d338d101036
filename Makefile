# The two commands of the README; each does all set-up on a fresh machine.
BUILD ?= build
JOBS  ?= $(shell nproc)
MAKEFLAGS += --no-print-directory
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release

.PHONY: all setup configure build prefix test demo bench clean

all: build

setup:
	@tools/setup-machine.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/mingw-i686.cmake $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

prefix: build
	@tools/wine-prefix.sh $(BUILD)

test: prefix
	@tools/run-tests.sh $(BUILD) $(if $(TESTS),-R '$(TESTS)')

demo: prefix
	@tools/demo.sh $(BUILD)

bench: prefix
	@cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	@tools/run-bench.sh $(BUILD)

clean:
	rm -rf $(BUILD)
