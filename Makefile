# Vardello's front door: `make run` plays, `make test` builds and runs every test.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
BENCH_BUILD ?= build-release
JOBS       ?= $(shell nproc)
WERROR     := $(if $(CI),ON,OFF)
CMAKE_FLAGS := -G Ninja -DVARDELLO_WERROR=$(WERROR)


.PHONY: all deps build run test test-asan test-tsan bench bench-build art format format-check clean

all: build

deps:
	@scripts/install-deps

# The development build, which the tests play: its game carries the end-to-end tests' probe
# (inert unless VARDELLO_PROBE_DIR is set). The package and installs are built without it.
$(BUILD)/build.ninja: Makefile
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDELLO_TEST_PROBE=ON
	@touch $@

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/src/vardello

test: build
	QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

# The same tests under the address and undefined-behaviour sanitizers.
test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DVARDELLO_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    LSAN_OPTIONS=suppressions=$(CURDIR)/tests/support/lsan.supp \
	    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	    ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

# Where work crosses threads, under the thread sanitizer: the picture loader (its gate between
# the pool threads and the screen), the picture scaler (ScaledPictures::prepare), the
# controller's and its assistant's hints and Solve (the solver's worker and its warm-up) and the
# soak, which drives them all from the whole screen.
TSAN_TESTS := ^(ImageLoader|DevicePixelsTest|Controller|AssistantOnAGame|Soak)\.
test-tsan: deps
	cmake -S . -B $(TSAN_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVARDELLO_SANITIZE_THREAD=ON
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target game_tests board_tests soak_tests
	QT_QPA_PLATFORM=offscreen \
	    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tests/support/tsan.supp \
	    ctest --test-dir $(TSAN_BUILD) -j $(JOBS) --output-on-failure -R '$(TSAN_TESTS)'

# The benchmarks in a Release build of their own. `make bench-build` only builds them (CI, so
# they keep compiling); `make bench` also runs them and prints their figures.
bench-build: deps
	cmake -S . -B $(BENCH_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release \
	    -DVARDELLO_BUILD_TESTS=OFF -DVARDELLO_BUILD_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)

bench: bench-build
	@for b in $(BENCH_BUILD)/bench/*/bench_*; do \
	    [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; QT_QPA_PLATFORM=offscreen "$$b" || exit 1; done
	@if [ -x bench/startup.sh ]; then bench/startup.sh $(BENCH_BUILD)/src/vardello; fi

# Redraws every tile picture and the title into assets/images.
art: build
	cmake --build $(BUILD) --target art

format: deps
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the lines, where a file differs from what `make format` would make of it.
format-check: deps
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(BENCH_BUILD)

# The Debian package: $(PKG_BUILD)/vardello_<version>_<arch>.deb, built in its own Release tree
# with Debian's compiler flags (dpkg-buildflags: -O2 and full hardening) and, as Debian wants for
# games, the program in /usr/games. `make package-check` lints the package, installs it, starts
# the installed game under Xvfb until its screen is ready, and removes it again (needs root).
PKG_BUILD ?= build-pkg
PKG_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get

.PHONY: package package-check

package: deps
	cmake -S . -B $(PKG_BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Release -DVARDELLO_BUILD_TESTS=OFF \
	    -DVARDELLO_TEST_PROBE=OFF \
	    -DCMAKE_CXX_FLAGS="$$($(PKG_FLAGS) CPPFLAGS) $$($(PKG_FLAGS) CXXFLAGS)" \
	    -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(PKG_FLAGS) LDFLAGS)" \
	    -DCMAKE_INSTALL_BINDIR=games
	cmake --build $(PKG_BUILD) -j $(JOBS)
	rm -f $(PKG_BUILD)/vardello_*.deb
	cd $(PKG_BUILD) && cpack -G DEB

package-check: package
	packaging/check-package $(PKG_BUILD)

# The layout parser's fuzzer: a clang build of the model alone with libFuzzer and the
# sanitizers. `make fuzz-smoke` runs it for a minute from the committed seeds (CI);
# `make fuzz FUZZ_SECONDS=3600` runs longer and keeps its corpus in $(FUZZ_BUILD).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_CXX     ?= clang++-14

.PHONY: fuzz-build fuzz-smoke fuzz

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDELLO_MODEL_ONLY=ON -DVARDELLO_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_layout

fuzz-smoke: fuzz-build
	tests/fuzz/run-fuzzer $(FUZZ_BUILD) 60 fresh

fuzz: fuzz-build
	tests/fuzz/run-fuzzer $(FUZZ_BUILD) $(FUZZ_SECONDS) keep
