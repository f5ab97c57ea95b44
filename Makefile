# `make run` boots the headless client on the demo game; `make test` runs every test,
# then again under AddressSanitizer and UndefinedBehaviorSanitizer; `make fuzz SECONDS=N` runs every
# fuzz target for N seconds under libFuzzer (clang), see docs/fuzzing.md.
# One compile job per core, but no more than one per 1.5 GB of memory: the Asio/Beast units are heavy.
JOBS      ?= $(shell n=$$(nproc); m=$$(awk '/MemTotal/ {print int($$2 / 1536000)}' /proc/meminfo); [ $$m -lt 1 ] && m=1; [ $$m -lt $$n ] && n=$$m; echo $$n)
BUILD     ?= build
SAN_BUILD ?= build-san
FUZZ_BUILD ?= build-fuzz
SECONDS   ?= 60
GENERATOR := -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test test-plain test-san bench fuzz clean

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) $(GENERATOR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The development server (router, report endpoint, content, game server) runs beside the client for
# the length of the run.
run: build
	@scripts/run-demo.sh $(BUILD)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-san: deps
	@cmake -S . -B $(SAN_BUILD) $(GENERATOR) -DVESK_SANITIZE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

test: test-plain test-san

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

# Crashing inputs land in $(FUZZ_BUILD)/crashes/<target>/; the script names them and exits non-zero.
fuzz:
	@scripts/install-deps.sh fuzz
	@BUILD_JOBS=$(JOBS) scripts/fuzz.sh $(SECONDS) $(FUZZ_BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(FUZZ_BUILD)
