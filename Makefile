# The two commands: `make run` plays the demo game, `make test` runs every test.
# Both install missing Debian packages first (make deps).

JOBS        ?= $(shell nproc)
BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
FUZZ_SECONDS ?= 20
SOAK_MINUTES ?= 10
SOAK_SEED   ?= $(shell date +%s)
CMAKE_FLAGS ?=
PREFIX      ?= /usr/local
# Where we check ourselves, warnings are errors; a plain cmake build keeps them warnings.
WERROR      := -DVELLUM_WERROR=ON

DEB_PACKAGES := build-essential cmake ninja-build pkg-config ccache clang libclang-rt-14-dev \
	libsdl2-dev libfreetype-dev libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho \
	libjpeg62-turbo-dev libvorbis-dev libpng-dev zlib1g-dev libinih-dev libimgui-dev libgl-dev libgl1-mesa-dri \
	libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libswresample-dev \
	libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth gettext

# New build folders use Ninja; one made before keeps the generator it has.
CMAKE_GENERATOR ?= Ninja
export CMAKE_GENERATOR
# The sanitizer build: Debug (assertions on) at -Og, which runs the sanitized
# tests much faster than -O0 for about the same compile time, with line
# tables only (-g1), which is all a sanitizer report needs.
ASAN_FLAGS  := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG='-Og -g1' -DCMAKE_C_FLAGS_DEBUG='-Og -g1' \
	-DVELLUM_SANITIZE=ON -DVELLUM_BENCH=OFF

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
CCACHE := $(shell command -v ccache >/dev/null 2>&1 && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)

.PHONY: all deps build run test test-release test-asan bench fuzz soak demo install format clean

all: build

deps:
	@missing=$$(for p in $(DEB_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		$(SUDO) apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(WERROR) $(CCACHE) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The build makes the demo game folder (CMake target vellum_demo): its pictures
# and sounds are generated into $(BUILD)/demo-src, the scripts are copied beside
# them, and vellum-tool build-game turns that folder into $(BUILD)/games/demo.
demo: build
	cmake --build $(BUILD) --target vellum_demo

run: demo
	$(BUILD)/vellum $(BUILD)/games/demo

# DESTDIR, when set, is put before PREFIX, as packagers expect.
install: demo
	cmake --install $(BUILD) --prefix $(PREFIX)

test: test-release test-asan

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) $(ASAN_FLAGS) $(WERROR) \
		$(CCACHE) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/vellum_bench --benchmark_counters_tabular=true

# The fuzz build also writes the seed corpora (target fuzz_seeds); the
# runner ends with a summary line per target (runs, corpus, edges covered).
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLUM_FUZZ=ON \
		-DVELLUM_TESTS=OFF -DVELLUM_BENCH=OFF -DVELLUM_DEMO=OFF $(WERROR) $(CCACHE)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	fuzz/run_fuzzers.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# Random play of the demo game under AddressSanitizer and UBSan, new seeds
# until SOAK_MINUTES wall-clock minutes have passed (make test plays a few).
soak: deps
	cmake -S . -B $(ASAN_BUILD) $(ASAN_FLAGS) $(WERROR) \
		$(CCACHE) $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target vellum vellum_demo
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 tests/soak_play.sh --minutes $(SOAK_MINUTES) \
		--first-seed $(SOAK_SEED) --work-dir $(ASAN_BUILD)/soak $(ASAN_BUILD)/vellum $(ASAN_BUILD)/games/demo

format:
	find src tools tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
