# Entry points for people and CI. Everything below calls scripts/install-deps first, so a fresh
# Debian machine needs nothing but git, make and sudo.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
SAN_BUILD ?= build-san
# The fuzz targets' own configuration (clang and libFuzzer), and how long `make fuzz` runs each.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Arguments for `make run`, such as ARGS="--scene Sandbox"; without them the game opens the
# start-up scene named in content/config.json.
ARGS ?=

.PHONY: all deps run test bench fuzz autopilot soak clean configure scenes lint

all: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps

run: all
	$(BUILD)/stopline $(ARGS)

test: all
	@cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSTOPLINE_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every level driven with every train by the autopilot, one row a run, then 20 first-time players a
# level with train 1 (the novice: the screen only, a game per player, $(JOBS) at once) and the share
# of first tries each level lets them win; `make soak` drives 1000 runs in one game and checks that
# its memory and open files stay flat.
autopilot: all
	@python3 tools/autopilot.py --bin $(BUILD)/stopline; code=$$?; \
		python3 tools/autopilot.py --bin $(BUILD)/stopline --novice --runs 20 --jobs $(JOBS) --tries 3 && exit $$code

soak: all
	@python3 tools/autopilot.py --bin $(BUILD)/stopline --soak 1000 --check-memory

# Every generated scene and model made again by its generator (tools/make_scenes.py says which):
# their output is committed, so what a change of a generator or a level description does shows in
# git diff. The build needs none of it; tests/cli/scenes_match_generators.sh checks that nothing
# was left unmade.
scenes: deps
	@python3 tools/make_scenes.py --jobs $(JOBS)

# clang-tidy with the checks of .clang-tidy over the project's own sources, using the release build's
# compile commands, a file per job (scripts/lint.sh); a finding fails it.
lint: all
	@bash scripts/lint.sh $(BUILD) $(JOBS)

bench: all
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# Apart from the normal builds: its flags and compiler reach nothing but $(FUZZ_BUILD).
fuzz: all
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DSTOPLINE_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@bash tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(BUILD)/stopline

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
