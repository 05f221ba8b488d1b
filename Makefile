# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs the whole test suite
# make package  builds the Debian package of the program into $(BUILD_DIR)
# make fuzz  builds the fuzz targets with clang and fuzzes each for FUZZ_SECONDS (tools/fuzz.sh)
# make lint  runs clang-tidy (.clang-tidy) over the program's sources (scripts/lint.sh)
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
LINT_DIR  ?= build-lint
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test test-asan lint fuzz format format-check clean package

all: build

deps:
	@scripts/install-deps.sh

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD_DIR)/bin/orvelle; \
	else xvfb-run -a $(BUILD_DIR)/bin/orvelle; fi

test: build format-check
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

package: build
	cmake --build $(BUILD_DIR) --target package

# Address and undefined-behaviour sanitizers over the whole suite, or over the suites named in
# ASAN_SUITES (e.g. ASAN_SUITES="core imageio"), building only what those need. -O1 keeps the
# instrumented suites quick; -g1 gives the reports their lines.
empty :=
space := $(empty) $(empty)
ASAN_SUITES ?=
ASAN_TARGETS = $(if $(ASAN_SUITES),--target $(addprefix test_,$(ASAN_SUITES)))
ASAN_FILTER = $(if $(ASAN_SUITES),-R '^($(subst $(space),|,$(strip $(ASAN_SUITES))))$$')
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DORVELLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS) $(ASAN_TARGETS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) $(ASAN_FILTER)

lint:
	@scripts/install-deps.sh --lint
	JOBS=$(JOBS) scripts/lint.sh $(LINT_DIR)

fuzz:
	tools/fuzz.sh $(FUZZ_SECONDS)

format:
	@git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -r clang-format -i

format-check:
	@git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(LINT_DIR)
