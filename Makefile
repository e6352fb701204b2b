# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: run test build-release build-debug build-fuzz bench fuzz deps clean backgrounds soak tutorials install

deps:
	@scripts/install-deps

build-release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

build-fuzz: deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

run: build-release
	build/release/src/clayvoxen $(ARGS)

test: build-fuzz build-debug
	ctest --test-dir build/debug -j $(JOBS) --output-on-failure --timeout 600

# Installs the release build as a desktop program: make install PREFIX=~/.local
# (DESTDIR=DIR stages it for a package).
PREFIX ?= /usr/local
install: build-release
	cmake --install build/release --prefix "$(PREFIX)"

bench: build-release
	scripts/run-benchmarks build/release/bench docs/benchmarks.md

# The store's crash test for longer: make soak KILLS=1000
KILLS ?= 1000
soak: build-debug
	CLAYVOXEN_STORE_KILLS=$(KILLS) build/debug/tests/clayvoxen_tests \
	    --gtest_filter=StoreCrash.NothingSavedIsLostWhenTheProcessIsKilled

# Longer fuzzing sessions: make fuzz FUZZ_SECONDS=600
FUZZ_SECONDS ?= 60
fuzz: build-fuzz
	@for t in build/fuzz/fuzz/fuzz_*; do \
	    name=$$(basename $$t); \
	    echo "== $$name"; \
	    fuzz/run-fuzzer $$t fuzz/corpus/$$name $(FUZZ_SECONDS) || exit 1; \
	done

# Paints the built-in backgrounds in assets/backgrounds/ again.
backgrounds: deps
	JOBS=$(JOBS) scripts/make-backgrounds

# Makes the tutorial videos in assets/tutorials/ again from their scripted walks.
tutorials: deps
	JOBS=$(JOBS) scripts/make-tutorials

clean:
	rm -rf build
