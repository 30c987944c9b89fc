# The everyday commands: `make run` builds and starts the logger in this folder,
# `make test` builds and runs every test, `make bench` measures the speed and memory of the
# built program (QUICK=1 for a short run). SANITIZE=1 builds with ASan and UBSan.
BUILD ?= build
SANITIZE ?= 0
QUICK ?= 0
JOBS ?= $(shell nproc)
# make run: the program alone, in a folder of its own, so that it needs only cmake and a
# compiler (no GoogleTest, no benchmark).
RUN_BUILD ?= $(BUILD)-run

.PHONY: all build run test bench clean

all: build

# The stamp is made only by a configure that succeeded: a failed one is tried again by
# the next make, whatever it left in the build folder.
$(BUILD)/.configured:
	cmake -S . -B $(BUILD) -DTALVEN_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF)
	touch $@

$(RUN_BUILD)/.configured:
	cmake -S . -B $(RUN_BUILD) -DBUILD_TESTING=OFF -DTALVEN_BENCH=OFF
	touch $@

build: $(BUILD)/.configured
	cmake --build $(BUILD) -j $(JOBS)

run: $(RUN_BUILD)/.configured
	cmake --build $(RUN_BUILD) -j $(JOBS) --target talven
	$(RUN_BUILD)/talven

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/talven_bench $(if $(filter 1,$(QUICK)),--quick,--full)

clean:
	rm -rf $(BUILD) $(RUN_BUILD)
