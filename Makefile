# Kestrelwave: `make run` builds and starts the applet, `make test` builds and runs every test.
# Both install the Debian packages they need first.

BUILD := build
SANITIZE_BUILD := build-asan
FUZZ_BUILD := build-fuzz
FUZZ_SECONDS ?= 600
JOBS := $(shell nproc)

.PHONY: all deps run-deps package-deps bench-deps build program run demo test bench package fuzz fuzz-build clean

all: build

# What building and running need; and what the tests, benchmarks and fuzzers need besides.
run-deps:
	@bash scripts/install-deps.sh run

deps:
	@bash scripts/install-deps.sh test

# What building needs, and the packaging tools.
package-deps:
	@bash scripts/install-deps.sh package

# The tray volume applets the benchmarks compare the applet with.
bench-deps:
	@bash scripts/install-deps.sh bench

# The program alone, for running it.
program: run-deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
		-DKESTRELWAVE_WERROR=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The program with its tests and benchmarks.
build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
		-DKESTRELWAVE_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: program
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display to show the applet on; 'make demo' runs it in a virtual one."; \
		exit 1; \
	fi
	@$(BUILD)/kestrelwave

demo: deps program
	@bash scripts/demo.sh $(BUILD)/kestrelwave $(BUILD)/demo.png

test: build
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DKESTRELWAVE_SANITIZE=ON -DKESTRELWAVE_WERROR=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@echo "== unit, integration, Qt and desktop tests"
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@echo "== unit and integration tests with AddressSanitizer and UndefinedBehaviorSanitizer"
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)
	@echo "== fuzzing every target for 20 seconds"
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20

bench: build bench-deps
	@for benchmark in $(BUILD)/bench/*_benchmark; do $$benchmark; done
	@$(BUILD)/bench/alsa_notification_latency
	@# The benches of a sound server, on each kind the machine has.
	@for server in $$(bash scripts/sound-server-kind.sh --installed); do \
		echo "== on $$server"; \
		export KESTRELWAVE_SOUND_SERVER=$$server; \
		bash bench/alsa_idle.sh $(BUILD)/kestrelwave 30 && \
		bash bench/command_answer.sh $(BUILD)/kestrelwave 30 && \
		bash bench/reader_and_keys.sh $(BUILD) 3 && \
		bash bench/desktop_peers.sh $(BUILD) 60 || exit 1; \
	done

# A Debian package of the program in the build folder: kestrelwave_VERSION_ARCH.deb.
package: package-deps program
	@cd $(BUILD) && cpack -G DEB

# The libFuzzer targets, built with clang, each run for FUZZ_SECONDS (all at once).
fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DKESTRELWAVE_QT=OFF -DKESTRELWAVE_FUZZ=ON -DKESTRELWAVE_WERROR=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
