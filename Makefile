SHELL := /bin/bash
# Two commands for a new machine:
#   make run    build (Release) if needed, then start the program in run/
#   make test   build, then the whole test suite through ctest
#   make dist   the release archives in dist/; make dist-test checks them
# Missing tools are installed with apt-get when running as root.

BUILD     ?= build
PREFIX    ?= /usr/local
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_ARGS ?=

APT_PACKAGES_BUILD = cmake g++ make libeigen3-dev libcli11-dev
APT_PACKAGES_TEST  = libgtest-dev parallel

FUZZ_SECONDS ?= 60
FUZZ_TARGETS = free_form record_writer program table number_text design

.PHONY: all build build-notest run test install deps-build deps-test deps-fuzz fuzz bench clean \
        deps-web web-lib web-check web deps-web-test web-test web-screenshot \
        deps-dist dist dist-test man-lint \
        deps-python python python-test python-test-deps python-install-check python-bench

all: build

# Tools for building the program itself, and Eigen and CLI11 (headers only) for the library.
deps-build:
	@missing=""; \
	command -v cmake >/dev/null 2>&1 || missing="$$missing cmake"; \
	command -v g++ >/dev/null 2>&1 || missing="$$missing g++"; \
	[ -f /usr/include/eigen3/Eigen/Eigenvalues ] || missing="$$missing Eigen"; \
	[ -f /usr/include/CLI/CLI.hpp ] || missing="$$missing CLI11"; \
	if [ -n "$$missing" ]; then tools/install_packages.sh "$${missing# }" $(APT_PACKAGES_BUILD); fi

# GoogleTest and GNU parallel (a test spreads a table over its jobs), for the test suite only.
deps-test: deps-build
	@if [ ! -f /usr/include/gtest/gtest.h ] || ! ls /usr/lib/*/libgtest.a /usr/lib/libgtest.a 2>/dev/null | grep -q . \
	    || ! command -v parallel >/dev/null 2>&1; then \
	  tools/install_packages.sh "GoogleTest or GNU parallel" $(APT_PACKAGES_TEST); \
	fi

# The program alone: no GoogleTest needed. An existing build folder keeps its settings.
build-notest: deps-build
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF $(CMAKE_ARGS) >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target commands quarven_core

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

# clang with libFuzzer and the sanitizer runtimes.
deps-fuzz: deps-build
	@if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a 2>/dev/null | grep -q .; then \
	  tools/install_packages.sh "clang with libFuzzer" clang libclang-rt-dev; \
	fi

# Each fuzz target for FUZZ_SECONDS, starting from the seeds in fuzz/corpus/;
# what it finds new goes to fuzz/out/ (not kept), a crash stops the run.
fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUARVEN_FUZZ=ON -DQUARVEN_TESTS=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p fuzz/out/$$t fuzz/corpus/$$t; \
	  echo "== fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  ( set -o pipefail; cd fuzz/out && $(CURDIR)/build-fuzz/fuzz/$${t}_fuzz \
	      -max_total_time=$(FUZZ_SECONDS) -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
	      $(CURDIR)/fuzz/out/$$t $(CURDIR)/fuzz/corpus/$$t 2>&1 \
	    | grep -E "^(#[0-9]+[[:space:]]+DONE|stat::|Done|==[0-9]+==|SUMMARY|artifact)" ) || exit 1; \
	done

# The envelope benchmark (Google Benchmark; not part of the test suite).
bench: deps-build
	@if [ ! -f /usr/include/benchmark/benchmark.h ]; then \
	  tools/install_packages.sh "Google Benchmark" libbenchmark-dev; \
	fi
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF -DQUARVEN_BENCH=ON >/dev/null
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/*; do $$b; done

# WebAssembly with Debian's emscripten. Its JavaScript optimiser needs the
# acorn module of node-acorn on NODE_PATH; the library catches exceptions, so
# it is built with them.
WEB_BUILD ?= build-web
WEB_CMAKE_ARGS ?=
WEB_ENV = NODE_PATH="$$(dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn/package.json$$||p' | head -n 1)"

deps-web:
	@if ! command -v emcmake >/dev/null 2>&1 || ! dpkg -s node-acorn >/dev/null 2>&1; then \
	  tools/install_packages.sh --no-recommends emscripten emscripten node-acorn; \
	fi

# The library alone, in $(WEB_BUILD)/ (no tests: GoogleTest is not built for WebAssembly).
web-lib: deps-web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS=-fexceptions $(WEB_CMAKE_ARGS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS) --target quarven_core

# The number conversions in WebAssembly under node against the native build, byte for byte.
web-check: web-lib
	$(WEB_ENV) tests/wasm/check_numbers.sh $(BUILD) $(WEB_BUILD)

# The browser page, $(WEB_BUILD)/quarven.html: one file to open from disk.
# At most two compile jobs: the WebAssembly compiler is slow and memory-hungry.
WEB_JOBS ?= 2
web: deps-web
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF \
	  -DCMAKE_CXX_FLAGS=-fexceptions $(WEB_CMAKE_ARGS) >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(WEB_JOBS) --target quarven-web
	@echo "page: $(WEB_BUILD)/quarven.html"

# Headless Chromium (Debian's) and the npm packages of tests/web (playwright-core,
# which drives that Chromium and never downloads a browser of its own).
deps-web-test:
	@missing=""; \
	command -v chromium >/dev/null 2>&1 || missing="$$missing chromium"; \
	command -v npm >/dev/null 2>&1 || missing="$$missing npm"; \
	if [ -n "$$missing" ]; then tools/install_packages.sh --no-recommends "$${missing# }" $$missing; fi
	@if [ ! -f tests/web/node_modules/.package-lock.json ] || \
	    [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then \
	  cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error; \
	fi

# The page in headless Chromium against the console program: the page's
# figures, its data files and result files, byte for byte.
web-test: deps-web-test web build-notest
	QUARVEN_PAGE=$(CURDIR)/$(WEB_BUILD)/quarven.html QUARVEN_BUILD=$(CURDIR)/$(BUILD) \
	  node --test --test-concurrency=1 tests/web/page.test.mjs

# docs/web.png: the page after an envelope analysis, as the README shows it.
web-screenshot: deps-web-test web build-notest
	QUARVEN_PAGE=$(CURDIR)/$(WEB_BUILD)/quarven.html QUARVEN_BUILD=$(CURDIR)/$(BUILD) \
	  QUARVEN_SCREENSHOT=$(CURDIR)/docs/web.png \
	  node --test --test-name-pattern='picture of the page' tests/web/page.test.mjs

# Releases: Debian's MinGW-w64 (the compiler for POSIX threads) for the
# Windows build, wine to run it, mandoc to check the man pages, zip and unzip.
APT_PACKAGES_DIST = g++-mingw-w64-x86-64-posix wine wine64 mandoc zip unzip file binutils
deps-dist: deps-build
	@missing=""; \
	for tool in x86_64-w64-mingw32-g++-posix wine mandoc makewhatis zip unzip file readelf; do \
	  command -v $$tool >/dev/null 2>&1 || missing="$$missing $$tool"; \
	done; \
	if [ -n "$$missing" ]; then \
	  tools/install_packages.sh --no-recommends "$${missing# }" $(APT_PACKAGES_DIST); \
	fi

# dist/: the Linux and Windows archives and SHA256SUMS (the page built first).
dist: deps-dist web
	tools/make_dist.sh $(CURDIR)/$(WEB_BUILD)/quarven.html

# Each archive unpacked and run from an empty folder; the Windows commands
# under wine against the Linux ones on DIST_PROBLEMS random problems.
DIST_PROBLEMS ?= 60
dist-test: dist man-lint
	tests/dist/check_dist.sh $(DIST_PROBLEMS)

# The man pages through mandoc's lint: not one message.
man-lint: deps-dist
	tests/dist/lint_man_pages.sh
# The Python module (python/, setup.py) with Debian's Python, pybind11 and
# numpy: `make python` builds it into $(BUILD)/python, `make python-test`
# runs its tests against the programs of $(BUILD), `make python-bench` times it.
PYTHON ?= /usr/bin/python3
APT_PACKAGES_PYTHON = python3 python3-dev python3-pybind11 pybind11-dev python3-numpy python3-pytest \
                      python3-setuptools python3-wheel python3-pip python3-venv

deps-python: deps-build
	@if ! $(PYTHON) -c 'import pybind11, numpy, pytest, setuptools, wheel, sysconfig, os; \
	    assert os.path.exists(os.path.join(sysconfig.get_paths()["include"], "Python.h"))' 2>/dev/null; then \
	  tools/install_packages.sh "Python headers, pybind11, numpy or pytest for $(PYTHON)" \
	    $(APT_PACKAGES_PYTHON); \
	fi

python: deps-python
	$(PYTHON) setup.py -q build --build-base $(BUILD)/python-build --build-lib $(BUILD)/python

# pandas only for the tests (a DataFrame as a table): the module does not need
# it, and its tests of DataFrames are skipped without it.
python-test-deps: deps-python
	@if ! $(PYTHON) -c 'import pandas' 2>/dev/null; then \
	  tools/install_packages.sh --optional --no-recommends "pandas, for the tests of DataFrames" \
	    python3-pandas; \
	fi

python-test: python python-test-deps build-notest
	QUARVEN_BUILD=$(CURDIR)/$(BUILD) PYTHONPATH=$(CURDIR)/$(BUILD)/python \
	  $(PYTHON) -m pytest -q -p no:cacheprovider tests/python

# The documented `pip install` into a fresh virtual environment, offline.
python-install-check: deps-python
	@d=$$(mktemp -d); $(PYTHON) -m venv "$$d/v" >/dev/null 2>&1; ok=$$?; rm -rf "$$d"; \
	if [ $$ok != 0 ]; then tools/install_packages.sh "venv for $(PYTHON)" python3-venv; fi
	PYTHON=$(PYTHON) tests/python/check_pip_install.sh

python-bench: python build-notest
	QUARVEN_BUILD=$(CURDIR)/$(BUILD) PYTHONPATH=$(CURDIR)/$(BUILD)/python $(PYTHON) bench/python_bench.py

clean:
	rm -rf $(BUILD)
