# make run    installs what is missing, builds, starts the window
# make test   installs what is missing, builds, runs every test (also the sanitizer build of the core,
#             the core's tests on ARM64 and in WebAssembly, and the three targets' outputs compared); the
#             Debian package is unpacked into a folder, the system is not touched: the tests that change
#             it carry the ctest label "system" and are left out
# make test-system  the tests with the label "system", as root only: they create users and a group and
#             remove them again (CI runs it)
# make test-paket  the package tests, with a real installation by apt-get and its removal when run as
#             root (CI runs it)
# make cli-aarch64, make cli-wasm   pegelrechner-cli for ARM64 Linux and for node
# make bench  builds with optimisation and prints the benchmark figures
# make fuzz   runs the fuzz targets for a short fixed time, from their seeds (fuzz/saat/NAME) and with
#             their dictionary (fuzz/NAME.dict) where there is one; new inputs go to build-fuzz/fuzz/*.korpus
# make doku   computes the model values of docs/modell.md with pegelrechner-cli and draws its figure
# make deb    builds the Debian package pegelrechner_<version>_amd64.deb in the build folder

BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_FUZZ ?= build-fuzz
BUILD_BENCH ?= build-bench
BUILD_AARCH64 ?= build-aarch64
BUILD_WASM ?= build-wasm
GLEICHE_SAETZE ?= 300
SHELL := /bin/bash
JOBS       ?= $(shell nproc)
FUZZ_SEKUNDEN ?= 30
# Inputs up to this many bytes: enough for a scenario beyond the bounds of drinks and names, while a
# longer seed (a nesting 90,000 deep) is read cut to it, which keeps its depth.
FUZZ_LAENGE ?= 16384

.PHONY: all deps build run test test-system test-paket test-san test-ziele test-aarch64 test-wasm test-gleich cli-aarch64 cli-wasm bench fuzz doku deb clean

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
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) -LE system
	$(MAKE) --no-print-directory test-san
	$(MAKE) --no-print-directory test-ziele

test-system: build
	@[ "$$(id -u)" = 0 ] || { echo "make test-system legt Benutzer an und braucht root." >&2; exit 1; }
	cd $(BUILD) && ctest --output-on-failure -L system

test-paket: build
	cd $(BUILD) && PEGEL_PAKET_INSTALLIEREN=1 ctest --output-on-failure -L paket

# The core once more, built with clang, AddressSanitizer and UndefinedBehaviorSanitizer, and the
# command-line tests against this build's pegelrechner-cli.
test-san: deps
	CXX=clang++ cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DPEGEL_FENSTER=OFF -DPEGEL_SANITIZE=ON
	cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE system

deb: build
	cd $(BUILD) && cpack --config CPackConfig.cmake -G DEB

# The same core on two more targets: ARM64 Linux, cross-compiled and run under qemu-aarch64, and
# WebAssembly, compiled with emscripten and run under node. Their core tests run there; then
# pegelrechner-cli of all three targets prints and writes the same bytes for the same inputs.
KONFIG_AARCH64 = cmake -S . -B $(BUILD_AARCH64) --toolchain cmake/aarch64-linux-gnu.cmake \
	-DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEGEL_FENSTER=OFF -DPEGEL_WERROR=ON
KONFIG_WASM = cmake -S . -B $(BUILD_WASM) --toolchain cmake/wasm32-emscripten.cmake \
	-DCMAKE_BUILD_TYPE=Release -DPEGEL_FENSTER=OFF -DPEGEL_WERROR=ON

test-ziele: test-aarch64 test-wasm test-gleich

cli-aarch64: deps
	$(KONFIG_AARCH64)
	cmake --build $(BUILD_AARCH64) -j $(JOBS) --target pegelrechner-cli

cli-wasm: deps
	$(KONFIG_WASM)
	cmake --build $(BUILD_WASM) -j $(JOBS) --target pegelrechner-cli

test-aarch64: deps
	$(KONFIG_AARCH64)
	cmake --build $(BUILD_AARCH64) -j $(JOBS)
	cd $(BUILD_AARCH64) && ctest --output-on-failure -j $(JOBS) -LE system

test-wasm: deps
	$(KONFIG_WASM)
	cmake --build $(BUILD_WASM) -j $(JOBS)
	cd $(BUILD_WASM) && ctest --output-on-failure -j $(JOBS) -LE system

test-gleich: build cli-aarch64 cli-wasm
	timeout 1800 bash tests/ziele/gleiche_bytes.sh $(BUILD)/pegelrechner-cli $(BUILD_AARCH64)/pegelrechner-cli \
	    $(BUILD_WASM)/pegelrechner-cli.js $(GLEICHE_SAETZE)

bench: deps
	cmake -S . -B $(BUILD_BENCH) -DCMAKE_BUILD_TYPE=Release -DPEGEL_BENCH=ON -DPEGEL_TESTS=OFF
	cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done

fuzz: deps
	CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPEGEL_FENSTER=OFF -DPEGEL_TESTS=OFF -DPEGEL_FUZZ=ON
	cmake --build $(BUILD_FUZZ) -j $(JOBS)
	@for f in $(BUILD_FUZZ)/fuzz/fuzz_*; do \
	    [ -f "$$f" ] && [ -x "$$f" ] || continue; \
	    name=$${f##*/fuzz_}; woerter=; \
	    [ -f fuzz/$$name.dict ] && woerter=-dict=fuzz/$$name.dict; \
	    echo "== $$f ($(FUZZ_SEKUNDEN) s)"; \
	    mkdir -p "$$f.funde" "$$f.korpus"; \
	    "$$f" -max_total_time=$(FUZZ_SEKUNDEN) -max_len=$(FUZZ_LAENGE) $$woerter -artifact_prefix="$$f.funde/" \
	        "$$f.korpus" fuzz/saat/$$name > "$$f.log" 2>&1; rc=$$?; \
	    tail -n 2 "$$f.log"; \
	    [ $$rc -eq 0 ] || { cat "$$f.log" | tail -n 40; echo "$$f: Abbruch mit Code $$rc"; exit 1; }; \
	done

doku: build
	scripts/modellvergleich.py --programm $(BUILD)/pegelrechner-cli

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_BENCH) $(BUILD_AARCH64) $(BUILD_WASM)
