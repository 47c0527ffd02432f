# The two commands of a fresh machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps build test test-native test-asan test-ui run fuzz bench clean

all: build

deps:
	@./tools/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	$(MAKE) --no-print-directory test-native test-ui test-asan

test-native:
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The unit tests once more under AddressSanitizer and UBSan.
test-asan:
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DVORREL_SANITIZE=ON -DVORREL_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE e2e

test-ui:
	@if [ -f ui/package.json ]; then cd ui && npm ci --no-audit --no-fund && npx tsc --noEmit && npx vitest run; fi

run: build
	./$(BUILD)/app/vorrel

.PHONY: package install
# The Debian package, $(BUILD)/vorrel_<version>_<arch>.deb.
package: build
	cd $(BUILD) && cpack -G DEB

# The same files as the package, under $(PREFIX), staged under DESTDIR if given.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Both fuzzers with AddressSanitizer and UBSan, one after the other.
fuzz: deps
	CXX=clang++ CC=clang cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DVORREL_FUZZ=ON -DVORREL_SANITIZE=ON -DVORREL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target valving_core_fuzz vorrel_command_fuzz
	mkdir -p fuzz-out/json fuzz-out/commands
	./$(FUZZ_BUILD)/valving-core/valving_core_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -timeout=10 -rss_limit_mb=2048 fuzz-out/json valving-core/fuzz/corpus
	./$(FUZZ_BUILD)/app/vorrel_command_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	  -timeout=10 -rss_limit_mb=2048 fuzz-out/commands app/fuzz/corpus

# The native benchmarks, then the page's timings on the real window; each
# figure is printed beside its goal, and none fails the run.
bench: build
	./$(BUILD)/bench/core_bench
	./$(BUILD)/app/backend_bench
	app/e2e/bench/run.sh $(BUILD)/app/vorrel $(BUILD)/bench-artifacts $(BUILD)/app/src/shell/vorrel_bridge_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
