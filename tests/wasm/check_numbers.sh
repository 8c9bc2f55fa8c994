#!/usr/bin/env bash
# The library's number conversions built for WebAssembly (its own exact
# arithmetic there) must print what the native build prints (std::to_chars
# and std::from_chars), byte for byte: runs tests/wasm/number_sample.cpp in
# both and compares.
#
#   tests/wasm/check_numbers.sh [NATIVE_BUILD [WEB_BUILD]]   (default build, build-web)
#
# The web build folder must have been configured with emcmake (make web-lib
# does that, and make web-check calls this script). Without emscripten the
# check is skipped, with exit status 0.
set -euo pipefail
cd "$(dirname "$0")/../.."
native=${1:-build}
web=${2:-build-web}

if ! command -v emcmake >/dev/null 2>&1 || ! command -v node >/dev/null 2>&1; then
  echo "check_numbers: emscripten or node not installed: skipped"
  exit 0
fi
if [ -z "${NODE_PATH:-}" ]; then
  NODE_PATH="$(dpkg -L node-acorn 2>/dev/null | sed -n 's|/acorn/package.json$||p' | head -n 1)"
  export NODE_PATH
fi
if [ ! -f "$web/CMakeCache.txt" ]; then
  echo "check_numbers: $web is not configured; run make web-lib first" >&2
  exit 1
fi

[ -f "$native/CMakeCache.txt" ] || cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release >/dev/null
if grep -q '^QUARVEN_PORTABLE_NUMBERS:BOOL=ON' "$native/CMakeCache.txt"; then
  echo "check_numbers: note: $native uses the portable conversions too" >&2
fi
cmake --build "$native" -j 2 --target number_sample >/dev/null
cmake --build "$web" -j 2 --target number_sample >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$native/number_sample" >"$out/native.txt"
node "$web/number_sample.js" >"$out/web.txt"

lines=$(wc -l <"$out/native.txt")
if ! cmp -s "$out/native.txt" "$out/web.txt"; then
  echo "check_numbers: WebAssembly and native differ:" >&2
  diff "$out/native.txt" "$out/web.txt" | head -n 20 >&2
  exit 1
fi
echo "check_numbers: $lines lines identical in WebAssembly and native"
