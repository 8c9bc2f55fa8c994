#!/usr/bin/env bash
# Checks the release archives of dist/ as a user gets them: each unpacked in
# an empty folder and its commands run from there.
#   Linux: every command linked statically, run with an empty environment.
#   Windows (under wine): no DLL but the system's; the console program through
#   its dialogue on the example problem and on PROBLEMS random problems (both
#   analyses, the three criteria), quarven-batch on a table, quarven-design
#   on the example load cases and quarven-plot on the results: console
#   output, result files, rewritten data files and pictures byte for byte
#   against the Linux commands.
#   tests/dist/check_dist.sh [PROBLEMS]    (default 6)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
problems=${1:-6}
dist=$root/dist
export WINEPREFIX=${WINEPREFIX:-$root/build-dist-windows/wineprefix}
export WINEDEBUG=-all
# No prompt to install Mono or Gecko when the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "dist-test: $*" >&2; exit 1; }

echo "== checksums"
(cd "$dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
linux_archive=$(cd "$dist" && ls quarven-*-linux-x86_64.tar.gz)
windows_archive=$(cd "$dist" && ls quarven-*-windows-x86_64.zip)
version=${linux_archive#quarven-}
version=${version%-linux-x86_64.tar.gz}

mkdir "$work/linux" "$work/windows"
tar -xzf "$dist/$linux_archive" -C "$work/linux"
(cd "$work/windows" && unzip -q "$dist/$windows_archive")
lin=$work/linux/quarven-$version-linux-x86_64
win=$work/windows/quarven-$version-windows-x86_64
[[ -d $lin && -d $win ]] || fail "an archive does not unpack into its own folder"

# The commands are the executables the Linux archive holds.
mapfile -t commands < <(cd "$lin" && find . -maxdepth 1 -type f -perm -u+x -printf '%f\n' | sort)
((${#commands[@]} >= 3)) || fail "the Linux archive holds ${#commands[@]} commands"

echo "== contents: ${commands[*]}"
for folder in "$lin" "$win"; do
  for file in quarven.html LICENSE CHANGELOG.md README.md examples/PROPERTY examples/FSTRS.DAT \
      examples/LAMINATE docs/index.md; do
    [[ -s $folder/$file ]] || fail "${folder#"$work"/}: no $file"
  done
  for command in "${commands[@]}"; do
    [[ -s $folder/man/man1/$command.1 ]] || fail "${folder#"$work"/}: no man page of $command"
  done
done

echo "== Linux: static, and running with an empty environment"
for command in "${commands[@]}"; do
  file "$lin/$command" | grep -q 'statically linked' || fail "$command: not statically linked"
  if readelf -d "$lin/$command" | grep -q NEEDED || readelf -l "$lin/$command" | grep -q INTERP; then
    fail "$command: needs a shared library or a program interpreter"
  fi
  [[ $(env -i "$lin/$command" --version) == "$command $version" ]] || fail "$command --version"
done

echo "== Windows: no DLL beside the system's"
for command in "${commands[@]}"; do
  file "$win/$command.exe" | grep -q 'PE32+ executable (console) x86-64' || fail "$command.exe: not a 64-bit console program"
  while read -r dll; do
    case ${dll,,} in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll) ;;
      *) fail "$command.exe needs $dll" ;;
    esac
  done < <(x86_64-w64-mingw32-objdump -p "$win/$command.exe" | sed -n 's/^\s*DLL Name: //p')
  out=$(wine "$win/$command.exe" --version)
  [[ $out == "$command $version"$'\r' || $out == "$command $version" ]] ||
    fail "$command.exe --version printed '$out'"
done

# Runs a folder's problem with both builds: the folder is copied to
# NAME.linux and NAME.windows, the command run in each with the given
# standard input, and the folders (every file, the output included) compared.
both() {
  local name=$1 input=$2
  shift 2
  cp -r "$work/$name" "$work/$name.linux"
  cp -r "$work/$name" "$work/$name.windows"
  local command=$1
  shift
  (cd "$work/$name.linux" && env -i "$lin/$command" "$@" <<< "$input" > stdout.txt 2> stderr.txt) || true
  (cd "$work/$name.windows" && wine "$win/$command.exe" "$@" <<< "$input" > stdout.txt 2> stderr.txt) || true
  if ! diff -r -x stderr.txt "$work/$name.linux" "$work/$name.windows" > "$work/$name.diff"; then
    cat "$work/$name.diff" | head -n 20 >&2
    fail "$name: the Windows build's files differ from the Linux build's"
  fi
}

echo "== the example problem, through the dialogue"
mkdir "$work/example"
cp "$lin"/examples/{PROPERTY,FSTRS.DAT,LAMINATE} "$work/example/"
both example $'1\nS\nS\nS\nS\nS\nS\n1 0 0 0 0 0\nS\n120\n21\n0.5\nS\n3\n' quarven
grep -q "SE INCREMENTAN POR UN FACTOR DE   0.327E+03" "$work/example.windows/stdout.txt" ||
  fail "example: not the load factor of the example"
# The closing pause runs a typed command through cmd.exe and comes back.
mkdir "$work/pause"
cp "$lin"/examples/{PROPERTY,FSTRS.DAT,LAMINATE} "$work/pause/"
(cd "$work/pause" && printf '1\nS\nS\nS\nS\nS\nS\n1 0 0 0 0 0\nS\n120\n21\n0.5\nS\n3\necho pausa-%s\n\n' ok |
  wine "$win/quarven.exe" > stdout.txt 2>/dev/null)
grep -q "^pausa-ok" "$work/pause/stdout.txt" || fail "the pause ran no command under Windows"
[[ $(grep -c "PULSE INTRO PARA TERMINAR" "$work/pause/stdout.txt") == 2 ]] ||
  fail "the pause did not come back after the command"

echo "== $problems random problems through the dialogue"
results=0
for ((i = 0; i < problems; i++)); do
  analysis=$((i % 2 + 1))
  criterion=$((i / 2 % 3 + 1))
  name=random$i
  mkdir "$work/$name"
  answers=$(cd "$work/$name" && awk -v seed=$((i + 1)) -v analysis=$analysis -v criterion=$criterion '
    function uniform(a, b) { return a + (b - a) * rand() }
    function real(a, b) { return sprintf("%.6g", uniform(a, b)) }
    BEGIN {
      srand(seed)
      materials = 1 + int(rand() * 3)
      printf "%d\r\n", materials > "PROPERTY"
      printf "%d\r\n", materials > "FSTRS.DAT"
      for (m = 1; m <= materials; m++) {
        printf "%s %s %s %s %s\r\n%s %s %s %s\r\n", real(90000, 250000), real(5000, 15000),
          real(0.2, 0.35), real(3000, 8000), real(-1e-6, 1e-6), real(1e-5, 4e-5), 0,
          real(0, 0.01), real(0.1, 0.3) > "PROPERTY"
        printf "%s %s %s %s %s\r\n", real(800, 2500), real(600, 2000), real(20, 80),
          real(100, 300), real(40, 120) > "FSTRS.DAT"
      }
      plies = 2 + int(rand() * 19)
      printf "N\r\n%d\r\n", plies > "LAMINATE"
      for (p = 1; p <= plies; p++)
        printf "%d %s\r\n", 1 + int(rand() * materials), real(-90, 90) > "LAMINATE"
      printf "%d\nS\nS\nS\nS\nS\nS\n", analysis
      if (analysis == 1) {
        for (k = 1; k <= 6; k++) printf "%s ", (rand() < 0.4 ? 0 : real(-1, 1))
        printf "\nS\n"
      } else {
        first = 1 + int(rand() * 6)
        do second = 1 + int(rand() * 6); while (second == first)
        printf "%d\n%d\n", first, second
      }
      printf "%s\n%s\n%s\nS\n%d\n", real(20, 180), real(-50, 40), real(0, 1.5), criterion
    }')
  both "$name" "$answers" quarven
  result=Answer.txt
  ((analysis == 2)) && result=Envelop.txt
  grep -q "PULSE INTRO PARA TERMINAR" "$work/$name.linux/stdout.txt" ||
    fail "$name: the dialogue did not reach its end"
  # A result file, unless the residual stresses alone break a ply.
  if [[ -s $work/$name.linux/$result ]]; then
    ((results++)) || true
  elif ! grep -q "ANTES DE LA APLICACION DE NINGUNA CARGA" "$work/$name.linux/stdout.txt"; then
    fail "$name: no $result"
  fi
done

echo "   $results with a result file, the others failing without load"

echo "== quarven-batch on a table"
mkdir "$work/batch"
cp "$lin"/examples/{PROPERTY,FSTRS.DAT} "$work/batch/"
{
  echo "theta,layup,criterion,Nxx,Nyy,Nxy,Mxx,stress_free_temperature,service_temperature,moisture,envelope,name"
  for t in 0 10 25 45 60 75 90; do
    for c in max-stress tsai-hill tsai-wu; do
      echo "$t,[0/±$t/90]s,$c,1,0.5,-0.2,0.01,120,21,0.5,,"
    done
  done
  echo "30,[±30]2s,tsai-wu,,,,,150,20,1,Nxx-Nxy,shear"
  echo "30,[0/90/±30]s,max-stress,,,,,,,,Nyy-Mxx,bending"
  echo "5,[0/(45/,tsai-wu,1,,,,,,,,"
} > "$work/batch/table.csv"
both batch "" quarven-batch table.csv
grep -q ",ok.\?$" "$work/batch.linux/stdout.txt" || fail "batch: no row analysed"
[[ -s $work/batch.linux/shear.txt && -s $work/batch.linux/bending.txt ]] ||
  fail "batch: no envelope file"

echo "== quarven-design on the load cases of examples/design"
mkdir "$work/design"
cp "$lin"/examples/{PROPERTY,FSTRS.DAT} "$root/examples/design/cases.csv" "$work/design/"
both design "" quarven-design cases.csv --plies 4-16 --top 2 --required 1.5 -o quad.csv
grep -q ",ok.\?$" "$work/design.linux/quad.csv" || fail "design: no laminate reported"
mv "$work/design" "$work/design-dd"
both design-dd "" quarven-design cases.csv --family dd --plies 4-24 -o dd.csv
grep -q ",ok.\?$" "$work/design-dd.linux/dd.csv" || fail "design: no double-double laminate reported"

echo "== quarven-plot on the results"
mkdir "$work/plot"
cp "$work/example.linux/Answer.txt" "$work/batch.linux"/{shear.txt,bending.txt} "$work/plot/"
cp "$work/batch.linux/stdout.txt" "$work/plot/results.csv"
both plot "" quarven-plot Answer.txt
rm -r "$work/plot.linux" "$work/plot.windows"
both plot "" quarven-plot shear.txt -o envelope.svg
rm -r "$work/plot.linux" "$work/plot.windows"
both plot "" quarven-plot results.csv --x theta -o sweep.svg
[[ -s $work/plot.linux/sweep.svg ]] || fail "plot: no picture"

echo "dist-test: both archives pass ($problems random problems)"
