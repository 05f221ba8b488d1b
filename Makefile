# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds and runs the whole test suite
# make package  builds the Debian package of the program into $(BUILD_DIR)
# make fuzz  builds the fuzz targets with clang and fuzzes each for FUZZ_SECONDS (tools/fuzz.sh)
BUILD_DIR ?= build
ASAN_DIR  ?= build-asan
JOBS      ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test test-asan fuzz format format-check clean package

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

# Address and undefined-behaviour sanitizers over the whole suite.
test-asan: deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DORVELLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS)
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

fuzz:
	tools/fuzz.sh $(FUZZ_SECONDS)

format:
	@git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -r clang-format -i

format-check:
	@git ls-files -z --cached --others --exclude-standard '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR)
