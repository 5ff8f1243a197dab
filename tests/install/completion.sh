#!/bin/bash
# The bash completion of both programs, as bash asks for it: each case is a command line with
# the cursor at its end and the words that must be offered, exactly.
# With the programs, every option offered must be one that the program's --help names.
# usage: completion.sh <folder holding the completion scripts> [<ascentor> <ascentor-sim>]
set -u
folder=$1 ascentor=${2:+$(realpath "$2")} sim=${3:+$(realpath "$3")}
shopt -s extglob
source "$folder/ascentor" || exit 1
source "$folder/ascentor-sim" || exit 1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch session.txt chart.svg chart.png notes.md && mkdir plots

failures=0
check() {  # check <function> "<line>" "<expected words, sorted, space-separated>"
  local function=$1 line=$2 expected=$3 got
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$function"
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$got" = "$expected" ]; then
    echo "PASS: '$line' -> $got"
  else
    echo "FAIL: '$line' -> '$got', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check _ascentor "ascentor -" "--help --record --replay --trace --version -h"
check _ascentor "ascentor --re" "--record --replay"
check _ascentor "ascentor --replay s" "session.txt"
check _ascentor "ascentor --trace " "chart.png chart.svg notes.md plots session.txt"
check _ascentor "ascentor " ""
check _ascentor_sim "ascentor-sim " "--help --version -h chart panels run"
check _ascentor_sim "ascentor-sim r" "run"
check _ascentor_sim "ascentor-sim run --" "--frames --header --help --quiet"
check _ascentor_sim "ascentor-sim run --frames " ""
check _ascentor_sim "ascentor-sim run se" "session.txt"
check _ascentor_sim "ascentor-sim chart -" "--frames --help --output -o"
check _ascentor_sim "ascentor-sim chart session.txt -o " "chart.png chart.svg plots"
check _ascentor_sim "ascentor-sim panels -" "--help"
check _ascentor_sim "ascentor-sim panels " ""
# The completion is registered for the programs' names.
complete -p ascentor | grep -q -- '-F _ascentor ascentor$' || { echo "FAIL: not registered"; failures=$((failures + 1)); }
complete -p ascentor-sim | grep -q -- '-F _ascentor_sim ascentor-sim$' || { echo "FAIL: not registered"; failures=$((failures + 1)); }

offered() {  # the words "$1 $2" completes to
  read -ra COMP_WORDS <<<"$2"
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  "$1"
  printf '%s\n' "${COMPREPLY[@]}"
}
if [ -n "$ascentor" ]; then
  for option in $(offered _ascentor "ascentor -"); do
    "$ascentor" --help | grep -q -- "$option\b" ||
      { echo "FAIL: ascentor --help does not name $option"; failures=$((failures + 1)); }
  done
  for command in run chart panels; do
    for option in $(offered _ascentor_sim "ascentor-sim $command -"); do
      "$sim" --help | grep -q -- "$option\b" ||
        { echo "FAIL: ascentor-sim --help does not name $option"; failures=$((failures + 1)); }
    done
    "$sim" --help | grep -q "^  $command " ||
      { echo "FAIL: ascentor-sim --help does not name the command $command"; failures=$((failures + 1)); }
  done
  echo "checked the options offered against both programs' --help"
fi
[ "$failures" -eq 0 ]
