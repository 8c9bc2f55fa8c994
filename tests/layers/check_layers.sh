#!/usr/bin/env bash
# Checks that no include runs upward: each folder of src/, and the Python
# module in python/, may include only from itself and the folders listed for
# it here. Bottom to top: the problem record and the single-precision
# helpers, the record formats, the numeric core, the result-file writers, the
# analyses, the table code, then the front ends, none of which includes
# another.
set -euo pipefail
root="${1:-$(dirname "$0")/../..}"
src="$root/src"

declare -A allowed=(
  [problem]=""
  [numeric]=""
  [records]=""
  [mechanics]="problem numeric"
  [failure]="problem numeric"
  [layup]="problem records"
  [materials]="problem records"
  [reports]="problem records"
  [analysis]="problem numeric mechanics failure"
  [search]="problem numeric records layup mechanics failure analysis"
  [quarven]="problem analysis reports"
  [input]="problem numeric records reports analysis"
  [console]="problem numeric records analysis reports input"
  [pictures]="problem records layup reports"
  [plot]="problem records reports pictures"
  [tables]="problem numeric records layup reports analysis input materials"
  [batch]="problem numeric records layup reports analysis input tables materials"
  [design]="problem numeric records layup analysis search tables materials"
  [web]="problem numeric records layup reports analysis input pictures tables materials"
  [python]="problem numeric records layup reports analysis input tables materials"
)

status=0
for dir in "$src"/*/ "$root/python/"; do
  folder=$(basename "$dir")
  if [[ -z "${allowed[$folder]+set}" ]]; then
    echo "${dir#"$root"/}: a folder without a place among the layers"
    status=1
    continue
  fi
  while IFS=: read -r file _ target; do
    used=${target%%/*}
    [[ "$used" == "$folder" ]] && continue
    if [[ " ${allowed[$folder]} " != *" $used "* ]]; then
      echo "${file#"$root"/}: includes $target, above or beside its layer"
      status=1
    fi
  done < <(grep -Ho '^#include "[a-z_]*/[^"]*"' "$dir"*.h "$dir"*.cpp 2>/dev/null |
           grep -v '_test\.cpp:' | sed 's/:#include "/::/; s/"$//')
done
exit $status
