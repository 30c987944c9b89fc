# The two everyday commands: `make run` builds and starts the logger in this folder,
# `make test` builds and runs every test. SANITIZE=1 builds with ASan and UBSan.
BUILD ?= build
SANITIZE ?= 0
JOBS ?= $(shell nproc)

.PHONY: all build run test clean

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DTALVEN_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/talven

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
