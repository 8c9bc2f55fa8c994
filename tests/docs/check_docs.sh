#!/usr/bin/env bash
# Runs the shell examples of README.md and docs/*.md as a reader would, each
# page in a fresh folder holding the example data files, with the built
# commands on the PATH, the page's examples in order:
#   ```console  lines "$ COMMAND" (continued by lines "> ...") are run; the
#               lines after them are what they print, compared line by line
#               ("..." stands for any number of lines left out; blanks at
#               the ends of lines and CRs are not compared);
#   ```sh       run, and must succeed;
# a block after the line "<!-- not run: REASON -->" is left alone (a cluster,
# a build, a browser).
#   tests/docs/check_docs.sh BUILD_FOLDER [PAGE.md...]
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?build folder}" && pwd)
shift
if (($# > 0)); then pages=("$@"); else pages=("$root/README.md" "$root"/docs/*.md); fi
export PATH="$build:$PATH"
export LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# Compares what was printed with what the page shows; "..." matches any lines.
matches() {
  local -n want=$1 got=$2
  local i=0 j=0 skipping=0
  while ((i < ${#want[@]})); do
    if [[ ${want[i]} == "..." ]]; then
      skipping=1
      ((i++))
      continue
    fi
    while ((j < ${#got[@]})) && [[ ${got[j]} != "${want[i]}" ]]; do
      ((skipping)) || return 1
      ((j++))
    done
    ((j < ${#got[@]})) || return 1
    skipping=0
    ((i++, j++))
  done
  ((skipping || j == ${#got[@]}))
}

run_block() {
  local page=$1 line=$2 kind=$3 block=$4 folder=$5
  local where="${page#"$root"/}:$line"
  if [[ $kind == sh ]]; then
    if ! (cd "$folder" && bash -e -o pipefail -c "$block") > "$work/out" 2>&1; then
      echo "$where: the example fails:"
      sed 's/^/    /' "$work/out"
      return 1
    fi
    return 0
  fi
  # console: commands and what each prints.
  local command="" status=0
  local -a expected=()
  local text
  flush() {
    [[ -z $command ]] && return 0
    local -a printed=()
    (cd "$folder" && bash -o pipefail -c "$command") 2>&1 | tr -d '\r' | sed 's/[[:space:]]*$//' > "$work/out"
    mapfile -t printed < "$work/out"
    if ! matches expected printed; then
      echo "$where: \$ ${command%%$'\n'*}"
      echo "  the page shows:"
      printf '    %s\n' "${expected[@]}"
      echo "  the command prints:"
      printf '    %s\n' "${printed[@]}"
      status=1
    fi
    command=""
    expected=()
  }
  while IFS= read -r text; do
    if [[ $text == '$ '* ]]; then
      flush
      command=${text#'$ '}
    elif [[ $text == '> '* && ${#expected[@]} == 0 && -n $command ]]; then
      command+=$'\n'${text#'> '}
    else
      expected+=("${text%"${text##*[![:space:]]}"}")
    fi
  done <<< "$block"
  flush
  return $status
}

for page in "${pages[@]}"; do
  folder=$work/$(basename "$page" .md)
  mkdir -p "$folder/docs"
  cp "$root"/examples/{PROPERTY,FSTRS.DAT,LAMINATE} "$folder/"
  cp -r "$root"/examples/benchmarks "$folder/"
  kind="" block="" start=0 skip=0 number=0
  while IFS= read -r text; do
    ((number++))
    if [[ -z $kind ]]; then
      if [[ $text == '<!-- not run:'* ]]; then
        skip=1
      elif [[ $text == '```console' || $text == '```sh' ]]; then
        kind=${text#'```'}
        block=""
        start=$number
      elif [[ $text == '```'* ]]; then
        kind=other
      elif [[ -n $text ]]; then
        skip=0
      fi
    elif [[ $text == '```' ]]; then
      if [[ $kind != other ]] && ((!skip)); then
        run_block "$page" "$start" "$kind" "${block%$'\n'}" "$folder" || ((failures++))
      fi
      kind="" skip=0
    else
      block+=$text$'\n'
    fi
  done < "$page"
done
if ((failures)); then
  echo "$failures examples of the documentation do not run as shown"
  exit 1
fi
