#!/usr/bin/env bash
# Installs the project into a temporary prefix, compiles every installed
# header on its own, builds examples/library against the installed package
# and checks that it prints the console program's Tsai-Wu load factor and
# writes the console program's "Answer.txt" byte for byte.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for header in $(cd "$work/prefix/include" && find quarven -name '*.h'); do
  echo "#include <$header>" | g++ -std=c++20 -fsyntax-only -Wall -Wextra -Wpedantic -Werror \
    -I"$work/prefix/include" -I"$work/prefix/include/quarven" -x c++ - ||
    { echo "installed header $header does not compile on its own"; exit 1; }
done

cmake -S "$root/examples/library" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/consumer" >/dev/null
mkdir "$work/library-run" "$work/console-run"
printed=$(cd "$work/library-run" && "$work/consumer/first_ply_failure")

cp "$root"/examples/{PROPERTY,FSTRS.DAT,LAMINATE} "$work/console-run/"
printf '1\nS\nS\nS\nS\nS\nS\n1 0 0 0 0 0\nS\n120\n21\n0.5\nS\n3\n\n' |
  (cd "$work/console-run" && "$work/prefix/bin/quarven" >console.txt)
summary=$(grep -a "SE INCREMENTAN POR UN FACTOR DE" "$work/console-run/console.txt" | tr -d '\r')

expected="load factor 326.6989, ply 4"
if [[ "$printed" != "$expected" ]]; then
  echo "the example program printed '$printed', expected '$expected'"; exit 1
fi
if [[ "$summary" != "  SE INCREMENTAN POR UN FACTOR DE   0.327E+03" ]]; then
  echo "the console program's summary changed: '$summary'"; exit 1
fi
cmp "$work/library-run/Answer.txt" "$work/console-run/Answer.txt" ||
  { echo "the library's Answer.txt differs from the console program's"; exit 1; }
# The shipped material library is found beside the installed commands, from
# any working folder: its T300/5208 is the example's material (without its
# moisture expansion, which no source of the library gives).
mkdir "$work/materials-run"
(cd "$work/materials-run" && "$work/prefix/bin/quarven-batch" --write-console-files T300-5208)
[[ -f "$work/prefix/share/quarven/materials/published.csv" ]] ||
  { echo "the shipped material library is not installed"; exit 1; }
cmp <(head -2 "$work/materials-run/PROPERTY") <(head -2 "$root/examples/PROPERTY") ||
  { echo "the shipped T300-5208 does not give the example's PROPERTY"; exit 1; }
cmp "$work/materials-run/FSTRS.DAT" "$root/examples/FSTRS.DAT" ||
  { echo "the shipped T300-5208 does not give the example's FSTRS.DAT"; exit 1; }
echo "installed library: headers compile alone; example prints '$printed'; Answer.txt identical"
