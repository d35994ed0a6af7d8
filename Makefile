# Kestrelwave: `make run` builds and starts the applet, `make test` builds and runs every test.
# Both install the Debian packages they need first.

BUILD := build
SANITIZE_BUILD := build-asan
JOBS := $(shell nproc)

.PHONY: all deps build run demo test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "No display to show the applet on; 'make demo' runs it in a virtual one."; \
		exit 1; \
	fi
	@$(BUILD)/kestrelwave

demo: build
	@bash scripts/demo.sh $(BUILD)/kestrelwave $(BUILD)/demo.png

test: build
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
		-DKESTRELWAVE_QT=OFF -DKESTRELWAVE_SANITIZE=ON >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@echo "== unit, integration, Qt and desktop tests"
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@echo "== unit and integration tests with AddressSanitizer and UndefinedBehaviorSanitizer"
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

bench: build
	@for benchmark in $(BUILD)/bench/*_benchmark; do $$benchmark; done
	@$(BUILD)/bench/alsa_notification_latency
	@bash bench/alsa_idle.sh $(BUILD)/kestrelwave 30

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
