# The everyday commands: `make run` builds and starts the logger in this folder,
# `make test` installs the Debian packages the tests need where they are missing, builds,
# and runs every test (QUICK=1: the unit and scenario tests alone), `make bench` measures
# the speed and memory of the built program (QUICK=1 for a short run). SANITIZE=1 builds
# with ASan and UBSan, in a folder of its own. WERROR=1 (as CI builds) makes every compiler
# warning an error. SETUP=0 leaves the packages alone (a system other than Debian).
BUILD ?= $(if $(filter 1,$(SANITIZE)),build-asan,build)
SANITIZE ?= 0
WERROR ?= 0
QUICK ?= 0
SETUP ?= 1
JOBS ?= $(shell nproc)
# What cmake's own makefiles build, without the make tool's lines on entering and leaving
# each of their folders.
MAKEFLAGS += --no-print-directory
# make run: the program alone, in a folder of its own, so that it needs only cmake and a
# compiler (no GoogleTest, no benchmark).
RUN_BUILD ?= $(BUILD)-run

.PHONY: all setup build program run package test quick-build bench clean

all: build

# The options a folder is configured with; when they change, the folder is configured again.
CMAKE_OPTIONS = -DTALVEN_SANITIZE=$(if $(filter 1,$(SANITIZE)),ON,OFF) -DTALVEN_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)

$(BUILD)/make-options: FORCE
	@mkdir -p $(BUILD) && echo '$(CMAKE_OPTIONS)' | cmp -s - $@ || echo '$(CMAKE_OPTIONS)' > $@

# The Debian packages of tools/debian-packages that the build and the tests need, installed
# where they are missing before any folder with the tests is configured; where they cannot
# be, the make stops here, naming them.
setup:
ifeq ($(SETUP),1)
	@tools/install-packages test
endif

# The stamp is made only by a configure that succeeded: a failed one is tried again by
# the next make, whatever it left in the build folder.
$(BUILD)/.configured: $(BUILD)/make-options | setup
	cmake -S . -B $(BUILD) $(CMAKE_OPTIONS)
	touch $@

$(RUN_BUILD)/.configured:
	@cmake -S . -B $(RUN_BUILD) -DBUILD_TESTING=OFF -DTALVEN_BENCH=OFF --log-level=WARNING
	@touch $@

build: $(BUILD)/.configured
	cmake --build $(BUILD) -j $(JOBS)

# Everything that cmake --install takes from the folder: the program and its compressed
# manual and changes. A program built without sound says so in one line, and its folder is
# configured again by the next make, which finds ALSA once it is installed.
program: $(RUN_BUILD)/.configured
	@cmake --build $(RUN_BUILD) -j $(JOBS) --target talven talven_docs
	@if grep -q '^TALVEN_BUILT_WITH_SOUND:INTERNAL=OFF' $(RUN_BUILD)/CMakeCache.txt; then \
	  rm -f $(RUN_BUILD)/.configured; \
	  echo "talven: built without sound (practice is text only): install libasound2-dev and pkg-config for it"; \
	fi

# The Debian package, from a folder of its own configured afresh with sound required: where
# ALSA's headers are missing it stops and names them, rather than pack a program without
# sound. The .deb is left in $(PACKAGE_BUILD).
PACKAGE_BUILD ?= build-package
package:
	cmake -S . -B $(PACKAGE_BUILD) -DBUILD_TESTING=OFF -DTALVEN_BENCH=OFF -DTALVEN_SOUND=REQUIRED --log-level=WARNING
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target talven talven_docs
	cd $(PACKAGE_BUILD) && cpack -G DEB

run: program
	@$(RUN_BUILD)/talven

# QUICK=1: the tests labelled quick (the rules and the flows on the headless console, and
# the floor check), which need no outside program and no terminal.
test: $(if $(filter 1,$(QUICK)),quick-build,build)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(if $(filter 1,$(QUICK)),-L quick)

quick-build: $(BUILD)/.configured
	cmake --build $(BUILD) -j $(JOBS) --target talven_tests

bench: build
	./$(BUILD)/bench/talven_bench $(if $(filter 1,$(QUICK)),--quick,--full)

clean:
	rm -rf $(BUILD) $(RUN_BUILD) $(PACKAGE_BUILD)

FORCE:

# The checks of the working habits (README, "Working on talven").
CLANG_FORMAT ?= clang-format
RUN_CLANG_TIDY ?= run-clang-tidy
FORMAT_FILES = $(shell find src tests bench -name '*.cpp' -o -name '*.h' | sort)
FUZZ_SECONDS ?= 30

.PHONY: format format-check tidy fuzz

# Lays out every C++ file as .clang-format says.
format:
	$(CLANG_FORMAT) -i $(FORMAT_FILES)

# Fails, naming the lines, where a file is not laid out as .clang-format says.
format-check:
	@$(CLANG_FORMAT) --dry-run --Werror $(FORMAT_FILES)
	@echo "format-check: the $(words $(FORMAT_FILES)) C++ files are laid out as .clang-format says"

# The checks of .clang-tidy over src/, with the compile database of the build folder; the
# compiler's own warnings are the build's business, so WERROR=1 makes none of them a
# finding here (clang would also warn where g++, which configured the folder, does not).
tidy: $(BUILD)/.configured
	$(RUN_CLANG_TIDY) -p $(BUILD) -j $(JOBS) -quiet -extra-arg=-Wno-error '$(CURDIR)/src/'

# The fuzz targets (clang, in build-fuzz/): each runs its committed corpus, then fuzzes
# for FUZZ_SECONDS; new inputs go to a scratch folder, a crash leaves its input here.
fuzz:
	cmake --preset fuzz -DTALVEN_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
	cmake --build --preset fuzz -j $(JOBS)
	ctest --preset fuzz
	set -e; for target in build-fuzz/fuzz_*; do \
	  name=$$(basename "$$target"); scratch=$$(mktemp -d); \
	  "$$target" -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 "$$scratch" tests/fuzz/corpus/$${name#fuzz_} \
	    || { rm -rf "$$scratch"; exit 1; }; \
	  rm -rf "$$scratch"; \
	done
