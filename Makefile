# Two commands for a new machine:
#   make run    build (Release) if needed, then start the program in run/
#   make test   build, then the whole test suite through ctest
# Missing tools are installed with apt-get when running as root.

BUILD     ?= build
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

APT_PACKAGES_BUILD = cmake g++ make
APT_PACKAGES_TEST  = libgtest-dev

.PHONY: all build build-notest run test install deps-build deps-test clean

all: build

# Tools for building the program itself.
deps-build:
	@missing=""; \
	command -v cmake >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(APT_PACKAGES_BUILD); \
	  else \
	    echo "missing:$$missing. Run: sudo apt-get install $(APT_PACKAGES_BUILD)"; exit 1; \
	  fi; \
	fi

# GoogleTest, for the test suite only.
deps-test: deps-build
	@if [ ! -f /usr/include/gtest/gtest.h ] || ! ls /usr/lib/*/libgtest.a /usr/lib/libgtest.a 2>/dev/null | grep -q .; then \
	  if [ "$$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then \
	    echo "installing: GoogleTest"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(APT_PACKAGES_TEST); \
	  else \
	    echo "missing: GoogleTest. Run: sudo apt-get install $(APT_PACKAGES_TEST)"; exit 1; \
	  fi; \
	fi

# The program alone: no GoogleTest needed. An existing build folder keeps its settings.
build-notest: deps-build
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target quarven

build: deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=ON $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build-notest
	@mkdir -p run
	@for f in PROPERTY FSTRS.DAT LAMINATE; do \
	  [ -e run/$$f ] || cp examples/$$f run/$$f; \
	done
	cd run && ../$(BUILD)/quarven

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

install: build-notest
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
