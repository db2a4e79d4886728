#!/usr/bin/env bash
# tests/machine/shipped-folder.sh BUILD OBJDUMP
# Installs the shipped folder of BUILD into BUILD/dist/Pellam (the folder the
# simulated-machine scenarios copy) and checks it: exactly the program, its
# companions and the two skin folders, every program and library without debug
# sections, and the program with its manifest.
set -euo pipefail
build=$1
objdump=$2
folder=$build/dist/Pellam
rm -rf "$folder"
cmake --install "$build" --component shipped --strip --prefix "$folder" >/dev/null

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

expected="Heatrun.exe Loadmon.dll Memprobe.exe Pellam.exe Pictra.dll TyIO.dll TyMultiLang.dll TyTaskSched.dll Vidora.dll res res2"
found=$(cd "$folder" && ls | sort | tr '\n' ' ' | sed 's/ $//')
[ "$found" = "$expected" ] || fail "the folder holds [$found], not [$expected]"

movies="clock_big.swf clock_small.swf motherboard001.swf number.swf number2.swf number3.swf progressBar.swf stop02.swf successful02.swf voltage03.swf"
found=$(cd "$folder/res2" && ls | sort | tr '\n' ' ' | sed 's/ $//')
[ "$found" = "$movies" ] || fail "res2 holds [$found], not [$movies]"
for picture in bg_smoke02.png successful.png logo01.png status/01/x.png status/02/mhz.png status/03/percent.png; do
  [ -s "$folder/res/$picture" ] || fail "res has no $picture"
done
others=$(cd "$folder/res" && find . -type f ! -name '*.png' | wc -l)
[ "$others" = 0 ] || fail "res holds $others files that are not pictures"

for binary in "$folder"/*.exe "$folder"/*.dll; do
  sections=$("$objdump" -h "$binary")
  ! grep -q ' \.debug' <<<"$sections" || fail "$(basename "$binary") has debug sections"
done
grep -q 'requestedExecutionLevel' "$folder/Pellam.exe" || fail "Pellam.exe has no manifest"

ls -l "$folder" | tail -n +2
[ "$failures" = 0 ]
