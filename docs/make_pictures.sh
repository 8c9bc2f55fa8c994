#!/usr/bin/env bash
# Makes docs/criteria.svg, docs/criteria-six.svg, docs/sweep.svg, docs/design.svg and
# docs/last_ply.svg again with the built programs, by the commands shown in
# docs/quarven-plot.md, docs/design.md and docs/last_ply.md:
#   docs/make_pictures.sh [BUILD_FOLDER]      (default: build)
# The example data files of examples/ are copied into a temporary folder and
# the programs run there; only the pictures are written into docs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export PATH="$build:$PATH"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$root/examples/PROPERTY" "$root/examples/FSTRS.DAT" "$root/examples/LAMINATE" .

# The example laminate's envelope in the Nxx-Nyy plane under each criterion:
# analysis 2, the three data files read and confirmed, resultants 1 and 2,
# cooled from 120 to 21 degrees at 0.5 % moisture, then the criterion.
for c in 1:maximum-stress 2:tsai-hill 3:tsai-wu; do
  printf '2\nS\nS\nS\nS\nS\nS\n1\n2\n120\n21\n0.5\nS\n%s\n\n' "${c%%:*}" | quarven >/dev/null
  mv Envelop.txt "${c#*:}.txt"
done
quarven-plot maximum-stress.txt tsai-hill.txt tsai-wu.txt -o "$root/docs/criteria.svg"

# The same envelope under all six criteria, by envelope rows of quarven-batch
# (the three beyond the console's with their default parameters).
{ echo layup,criterion,stress_free_temperature,service_temperature,moisture,envelope,name
  for c in max-stress tsai-hill tsai-wu max-strain hashin puck; do
    echo "[0/±45/90]s,$c,120,21,0.5,Nxx-Nyy,$c"
  done; } > six.csv
quarven-batch -o six-results.csv six.csv
quarven-plot max-stress.txt tsai-hill.txt tsai-wu.txt max-strain.txt hashin.txt puck.txt \
  -o "$root/docs/criteria-six.svg"

# [±θ]s laminates of the example material under Nxx = 1 alone (no
# temperature or moisture change), θ from 0 to 90 degrees in steps of 1,
# under the three criteria.
{ echo theta,layup,criterion,Nxx
  for c in max-stress tsai-hill tsai-wu; do
    for t in $(seq 0 90); do echo "$t,[±$t]s,$c,1"; done
  done; } > sweep.csv
quarven-batch -o results.csv sweep.csv
quarven-plot results.csv --x theta -o "$root/docs/sweep.svg"

# The wing-skin panel of examples/design: the best laminate of each ply count
# from 4 to 24 of the quad family and of double-double, required factor 1.5.
cp "$root/examples/design/cases.csv" .
quarven-design --required 1.5 -o quad.csv cases.csv
quarven-design --required 1.5 --family dd -o dd.csv cases.csv
quarven-plot quad.csv dd.csv --required 1.5 -o "$root/docs/design.svg"

# The last-ply failure of the example material's [0/90]s under Nxx = 1,
# maximum stress, cooled from 120 to 21 degrees at 0.5 % moisture.
printf 'layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture,analysis,name\n[0/90]s,max-stress,1,120,21,0.5,last-ply,cross-ply\n' > cross.csv
quarven-batch --events . -o cross-results.csv cross.csv
quarven-plot cross-ply.csv -o "$root/docs/last_ply.svg"
