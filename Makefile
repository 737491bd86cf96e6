# Seasons — the two commands a player or developer needs are `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
PLAY_ARGS  ?=

.PHONY: all deps build build-asan play test unit-test asan-test validate e2e bench format fuzz soak clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: deps $(BUILD)/build.ninja
	@cmake --build $(BUILD) -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | deps
	@cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DSEASONS_SANITIZE=ON -DSEASONS_BENCH=OFF >/dev/null

build-asan: deps $(ASAN_BUILD)/build.ninja
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

play: build
	@$(BUILD)/seasons $(PLAY_ARGS)

unit-test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan-test: build-asan
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

validate: build
	@if [ -x $(BUILD)/seasons_validate ]; then $(BUILD)/seasons_validate --assets assets; fi
	@python3 tools/content/check_tables.py >/dev/null
	@python3 tools/reachability.py >/dev/null || { python3 tools/reachability.py | tail -30; exit 1; }

e2e: build
	@if [ -f tests/e2e/package.json ]; then tests/e2e/run.sh $(BUILD)/seasons; fi

test: unit-test validate asan-test e2e
	@echo "make test: all suites passed"

bench: build
	@$(BUILD)/seasons_bench

format:
	@find src tests tools bench fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
