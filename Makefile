# Seasons — the two commands a player or developer needs are `make play` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
PLAY_ARGS  ?=
# Robustness: seconds per fuzz target (`make fuzz`), inputs of the long and the short soak.
FUZZ_SECONDS ?= 60
FUZZ_JOBS    ?= 4
FUZZ_TARGETS := fuzz_table_loader fuzz_value_lists fuzz_language_file fuzz_section_readers \
                fuzz_archive_text fuzz_save_blob fuzz_web_input fuzz_request_guard
SOAK_INPUTS  ?= 100000
SOAK_SEED    ?=
SOAK_SMOKE_INPUTS ?= 4000
# The player bot's runs for docs/balance.md (`make playthrough`).
PLAYTHROUGH_SEEDS ?= 1,2,3,4,5
PLAYTHROUGH_DAYS  ?= 1500

.PHONY: all deps build build-asan build-tsan play test unit-test asan-test tsan-test validate e2e bench balance format format-check tidy fuzz soak soak-smoke playthrough playthrough-smoke clean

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

# ThreadSanitizer over the web tests: the server, its gate and the event streams run threads.
$(TSAN_BUILD)/build.ninja: | deps
	@cmake -S . -B $(TSAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DSEASONS_TSAN=ON -DSEASONS_BENCH=OFF >/dev/null

build-tsan: deps $(TSAN_BUILD)/build.ninja
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target web_tests

play: build
	@$(BUILD)/seasons $(PLAY_ARGS)

unit-test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan-test: build-asan
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# The content tools read the table columns from the validator (`seasons_validate --schema`).
validate: export SEASONS_VALIDATE = $(abspath $(BUILD))/seasons_validate
tsan-test: build-tsan
	@cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/web/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -R '^web/'

validate: build
	@$(BUILD)/seasons_validate --assets assets --sources src
	@python3 tools/content/check_tables.py >/dev/null || python3 tools/content/check_tables.py
	@python3 tools/reachability.py >/dev/null || { python3 tools/reachability.py | tail -30; exit 1; }
	@python3 tools/reachability.py --depth --quiet >/dev/null || { python3 tools/reachability.py --depth --quiet; exit 1; }

e2e: build
	@if [ -f tests/e2e/package.json ]; then tests/e2e/run.sh $(BUILD)/seasons; fi

# The fuzz smoke of `make test` is the replay of every seed corpus and crash input inside
# robustness_tests (plain and sanitizer builds); the soak smoke plays a few thousand inputs.
soak-smoke: build-asan
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  SEASONS_ASSET_DIR=assets $(ASAN_BUILD)/seasons_soak --inputs $(SOAK_SMOKE_INPUTS) --seed 20261223

test: format-check unit-test validate asan-test tsan-test soak-smoke playthrough-smoke e2e
	@echo "make test: all suites passed"

bench: build
	@$(BUILD)/seasons_bench

# The dungeon balance report (docs/balance.md) from simulated battles on the shipped tables.
balance: build
	@python3 tools/reachability.py --kits $(BUILD)/dungeon_kits.tsv --quiet
	@$(BUILD)/seasons_balance --kits $(BUILD)/dungeon_kits.tsv --out docs/balance.md

# libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer), FUZZ_SECONDS each.
$(FUZZ_BUILD)/build.ninja: | deps
	@CC=clang CXX=$(CURDIR)/fuzz/clang++-fuzz cmake -S . -B $(FUZZ_BUILD) $(CMAKE_GEN) \
	  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DSEASONS_SANITIZE=ON -DSEASONS_BENCH=OFF \
	  -DSEASONS_FUZZ=ON >/dev/null

fuzz: deps $(FUZZ_BUILD)/build.ninja
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	@fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The random-play soak under the sanitizers (SOAK_SEED replays a run).
soak: build-asan
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  SEASONS_ASSET_DIR=assets $(ASAN_BUILD)/seasons_soak --inputs $(SOAK_INPUTS) \
	  $(if $(SOAK_SEED),--seed $(SOAK_SEED))

# The player bot plays a new game per seed and writes the "Playthrough" section of docs/balance.md.
playthrough: build
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --seeds $(PLAYTHROUGH_SEEDS) \
	  --days $(PLAYTHROUGH_DAYS) --out docs/balance.md --quiet

# Four weeks of one seed (an autumn start, so through the first winter): the bot must stay alive,
# raise the first home, open the valley and have the heated bed before the frost.
playthrough-smoke: build
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --seed 1 --days 28 --quiet \
	  --expect "building sleepPlace,building makeTable,building cooker,building bigBox,building scienceTable,place forest,event campSmoke,event woodsmanGrave,research heatedBed,made pickaxe,made axe,place town" \
	  >/dev/null
	@# The developer archive of the dungeon stage still reads with the current tables, and the bot
	@# sets out from it, enters the Sky and goes down a floor.
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/dungeon-gate.txt \
	  --days 5 --quiet --expect "place dunguen,dungeon Sky entered,dungeon Sky floor 2" >/dev/null
	@# Known to the Sky's last floor with a mithril sword and potions: down the rope to the keeper,
	@# beaten, and its stone taken.
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/dungeon-keeper.txt \
	  --days 5 --quiet --expect "dungeon Sky keeper beaten (skyLord),stone won: stoneSky" >/dev/null
	@# The smith's recipes open in a developer archive: the armourer makes iron armour and knives
	@# (the knives after the first run, which comes home before the night).
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/gear-smith.txt \
	  --days 14 --quiet --expect "made ironHelmet,made ironGauntlet,made flyKnife" >/dev/null
	@# The Sky's stone won, the mithril and dragon kit known to the other keepers' floors: down
	@# the rope to the Fire keeper, beaten, and its stone taken.
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/keepers-floors.txt \
	  --days 8 --quiet --expect "dungeon Fire keeper beaten (flameTitan),stone won: stoneFire" >/dev/null
	@# The five stones laid, the kit of that stage (mithril and dragon, potions): the runs go to
	@# the Dark (not back to the beaten keepers), and its dust is handed in to the monks.
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/dark-stair.txt \
	  --days 10 --quiet --expect "event sealHeart1,dungeon Dark entered,dungeon Dark floor 10,event sealHeart2" >/dev/null
	@# The story past the gate from archives of the late game: the hermit paid at the gate, the
	@# monks' paper and candles made and handed in, the five stones laid on the altar, the Dark's
	@# dust and gold handed in, then a dark heart sealed and the generation altar starting the
	@# next life, played on.
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/gate-hermit.txt \
	  --days 2 --quiet --expect "event dungeonGuide,event stoneScroll1,place temple" >/dev/null
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/temple-scroll.txt \
	  --days 4 --quiet --expect "made paper for the late story,made candle for the late story,event stoneScroll2" >/dev/null
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/temple-stones.txt \
	  --days 2 --quiet --expect "read the stone scroll,event stone,event sealHeart1" >/dev/null
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/temple-dark.txt \
	  --days 14 --quiet --expect "event sealHeart2,event sealHeart3,event sealHeart4,event sealHeart5,generation 1 begins" >/dev/null
	@SEASONS_ASSET_DIR=assets $(BUILD)/seasons_player --from-archive tools/player/fixtures/temple-hearts.txt \
	  --days 20 --quiet --expect "event sealHeart5,generation 1 begins,gen 1: building sleepPlace,gen 1: building cooker,gen 1: building bigBox" >/dev/null

format:
	@find src tests tools bench fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null | xargs clang-format -i

# Fails on a tracked C++ file that `make format` would change.
format-check: deps
	@scripts/check-format.sh

# clang-tidy (.clang-tidy) over the game's sources, from the build's compile_commands.json;
# TIDY_FILES narrows it (a regular expression on the file paths).
TIDY_FILES ?= $(CURDIR)/src/
tidy: build
	@run-clang-tidy -p $(BUILD) -quiet -j $(JOBS) -extra-arg=-Wno-unknown-warning-option \
	  '$(TIDY_FILES)' 2>/dev/null | grep -v '^clang-tidy-[0-9]* ' || true

clean:
	@rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
