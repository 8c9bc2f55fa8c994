#!/usr/bin/env bash
# Every command has a man page, and mandoc's lint has nothing to say about
# any of them (the pages' cross-references looked up among themselves).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/man1"
cp "$root"/man/*.1 "$work/man1/"
makewhatis "$work"
status=0
commands=$(sed -n '/^set(QUARVEN_COMMANDS/,/)/{s/^ *\([a-z-]*\):.*/\1/p}' "$root/CMakeLists.txt")
for command in $commands; do
  [[ -f $root/man/$command.1 ]] || { echo "no man page man/$command.1"; status=1; }
done
if ! out=$(cd "$work/man1" && MANPATH=$work mandoc -T lint ./*.1 2>&1) || [[ -n $out ]]; then
  echo "$out"
  status=1
fi
exit $status
