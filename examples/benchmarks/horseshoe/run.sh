#!/bin/sh
# The lightest laminate of each panel of panels.csv (a x b in inches, the
# compressions Nx and Ny in lbf/in) whose buckling factor as a simply
# supported plate reaches 1: quarven-design's default family (mirrored,
# balanced 0/±45/90 stacks, each angle on at least 10 % of the plies, at
# most 4 equal plies in a row), each ply count in turn from 4 up, so that the
# first count that carries the loads is the lightest. The last line sums the
# panels' volumes, a x b x plies x 0.0075 in: a lower bound of the volume of
# any design of the 18 panels under these rules, blended or not.
#   sh run.sh [METHOD]      METHOD: orthotropic (default), auto or ritz
method=${1:-orthotropic}
command -v quarven-design >/dev/null || { echo "run.sh: quarven-design is not on the PATH" >&2; exit 2; }
printf 'panel,a,b,plies,layup,load_factor,buckling_m,buckling_n,seconds\n'
tail -n +2 panels.csv | while IFS=, read -r panel a b nx ny; do
  printf 'name,Nxx,Nyy,check\npanel %s,-%s,-%s,buckling\n' "$panel" "$nx" "$ny" > panel.csv
  start=$(date +%s.%N)
  n=4
  row=""
  while [ -z "$row" ] && [ "$n" -le 400 ]; do
    row=$(quarven-design panel.csv --plate "$a,$b" --buckling "$method" --plies "$n" 2>/dev/null |
      awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == "meets") meets = i }
               NR == 2 && $meets == "yes"')
    n=$((n + 2))
  done
  [ -n "$row" ] || { echo "run.sh: panel $panel: no laminate of up to 400 plies carries the loads" >&2; exit 1; }
  echo "$row" | awk -F, -v panel="$panel" -v a="$a" -v b="$b" -v start="$start" \
    -v end="$(date +%s.%N)" \
    '{ printf "%s,%s,%s,%s,%s,%s,%s,%s,%.2f\n", panel, a, b, $1, $3, $5, $8, $9, end - start }'
done | awk -F, '{ print; volume += $2 * $3 * $4 * 0.0075 }
  END { printf "lower bound of the volume of the 18 panels: %.4f in^3\n", volume }'
rm -f panel.csv
