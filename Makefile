# make run    installs what is missing, builds, starts the window
# make test   installs what is missing, builds, runs every test (also the sanitizer build of the core)
# make bench  builds with optimisation and prints the benchmark figures
# make fuzz   runs the fuzz targets for a short fixed time
# make doku   computes the model values of docs/modell.md with pegelrechner-cli and draws its figure
# make deb    builds the Debian package pegelrechner_<version>_amd64.deb in the build folder

BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
SHELL := /bin/bash
JOBS       ?= $(shell nproc)
FUZZ_SEKUNDEN ?= 30

.PHONY: all deps build run test test-kern test-san bench fuzz doku deb clean

all: build

deps:
	@bash scripts/install-deps.sh

# The benchmarks are built with everything else, so that they cannot rot unnoticed; make bench runs them.
build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEGEL_WERROR=ON -DPEGEL_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run.sh $(BUILD)/pegelrechner

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-san

# The core once more, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
test-san: deps
	CXX=clang++ cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPEGEL_FENSTER=OFF -DPEGEL_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

deb: build
	cd $(BUILD) && cpack --config CPackConfig.cmake -G DEB

bench: deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DPEGEL_BENCH=ON -DPEGEL_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEGEL_FENSTER=OFF -DPEGEL_TESTS=OFF -DPEGEL_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@for f in $(BUILD_FUZZ)/fuzz/fuzz_*; do \
	    [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	    echo "== $$f ($(FUZZ_SEKUNDEN) s)"; \
	    mkdir -p "$$f.funde"; \
	    "$$f" -max_total_time=$(FUZZ_SEKUNDEN) -artifact_prefix="$$f.funde/" > "$$f.log" 2>&1; rc=$$?; \
	    tail -n 2 "$$f.log"; \
	    [ $$rc -eq 0 ] || { cat "$$f.log" | tail -n 40; echo "$$f: Abbruch mit Code $$rc"; exit 1; }; \
	done

doku: build
	scripts/modellvergleich.py --programm $(BUILD)/pegelrechner-cli

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH)
