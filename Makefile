# The everyday commands: `make run` builds and starts the logger in this folder,
# `make test` builds and runs every test, `make bench` measures the speed and memory of the
# built program (QUICK=1 for a short run). SANITIZE=1 builds with ASan and UBSan.
BUILD ?= build
SANITIZE ?= 0
QUICK ?= 0
JOBS ?= $(shell nproc)

.PHONY: all build run test bench clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DTALVEN_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/talven

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/talven_bench $(if $(filter 1,$(QUICK)),--quick,--full)

clean:
	rm -rf $(BUILD)
