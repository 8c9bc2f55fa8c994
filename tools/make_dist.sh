#!/usr/bin/env bash
# Builds the release archives into dist/: every command linked statically
# for x86-64 Linux and, cross-compiled with MinGW-w64, for 64-bit Windows,
# each archive with the browser page, the example data files, the man pages,
# the README, the manual, the licence and the changes; then SHA256SUMS.
#   tools/make_dist.sh PAGE.html [LINUX_BUILD WINDOWS_BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$1
linux_build=${2:-$root/build-dist-linux}
windows_build=${3:-$root/build-dist-windows}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
out=$root/dist

cmake -S "$root" -B "$linux_build" -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF \
  -DQUARVEN_STATIC=ON -DQUARVEN_WERROR=ON >/dev/null
cmake --build "$linux_build" -j "$jobs" --target commands
cmake -S "$root" -B "$windows_build" -DCMAKE_BUILD_TYPE=Release -DQUARVEN_TESTS=OFF \
  -DQUARVEN_STATIC=ON -DQUARVEN_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_EXE_LINKER_FLAGS=-s >/dev/null
cmake --build "$windows_build" -j "$jobs" --target commands

version=$(cat "$linux_build/version.txt")
mapfile -t commands < "$linux_build/commands.txt"
# Files carry the date of the last commit, so that the same sources give the
# same archives.
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)

staging=$(mktemp -d)
trap 'rm -rf "$staging"' EXIT
rm -rf "$out"
mkdir -p "$out"

# The files both archives share, in the folder NAME.
stage_common() {
  local folder=$1
  mkdir -p "$folder/examples" "$folder/man/man1" "$folder/docs" "$folder/materials"
  cp "$page" "$folder/quarven.html"
  cp "$root"/examples/{PROPERTY,FSTRS.DAT,LAMINATE,README.md} "$folder/examples/"
  cp "$root"/man/*.1 "$folder/man/man1/"
  cp "$root"/materials/published.csv "$folder/materials/"
  cp "$root"/docs/*.md "$root"/docs/*.svg "$root"/docs/*.png "$folder/docs/"
  cp "$root"/{README.md,LICENSE,CHANGELOG.md} "$folder/"
}

linux=quarven-$version-linux-x86_64
stage_common "$staging/$linux"
for command in "${commands[@]}"; do
  install -m 755 "$linux_build/$command" "$staging/$linux/$command"
  strip "$staging/$linux/$command"
done
windows=quarven-$version-windows-x86_64
stage_common "$staging/$windows"
for command in "${commands[@]}"; do
  # Stripped by the linker: strip itself would stamp the time into the header.
  install -m 755 "$windows_build/$command.exe" "$staging/$windows/$command.exe"
done

find "$staging" -exec touch -h -d "@$stamp" {} +
(cd "$staging" && tar --sort=name --owner=0 --group=0 --numeric-owner --format=gnu -cf - "$linux" |
  gzip -9n > "$out/$linux.tar.gz")
(cd "$staging" && find "$windows" | LC_ALL=C sort | TZ=UTC zip -X -9 -q "$out/$windows.zip" -@)
(cd "$out" && sha256sum "$linux.tar.gz" "$windows.zip" > SHA256SUMS)
ls -l "$out"
