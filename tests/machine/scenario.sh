#!/usr/bin/env bash
# tests/machine/scenario.sh BUILD SCENARIO
# End-to-end runs of PellamSim.exe on the simulated machine (tools/machine). Each
# scenario has a Wine prefix of its own and prepares the program's folder (a copy of
# the shipped folder with the simulated program, tools/sim-folder), its board,
# settings, try files and restart entry as an earlier part of the run left them, so
# that it needs one or two boots; then it runs the machine and checks the machine's
# report, the program log's lines and the board and files it ends with.
set -euo pipefail
build=$1
scenario=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
export PELLAM_BUILD_ROOT PELLAM_ARCH
PELLAM_BUILD_ROOT=$(dirname "$build")
PELLAM_ARCH=$(basename "$build")
dir=$build/machine-tests/$scenario
# The machine's disk is a prefix of the scenario's own, so that scenarios run side by
# side: a copy of a template prefix that the first scenario prepares.
template=$build/machine-test-template
export PELLAM_MACHINE_PREFIX=$dir/prefix
# The stress programs load two processors each, whatever the machine has.
export PELLAM_HEATRUN_MAX=2
# The machine has a screen of its own (tools/machine starts one when no display is
# set): its full-screen windows then cover no window of a test beside it.
unset DISPLAY
sim=$dir/sim
log=$sim/PellamSim.aging.log
report=$dir/machine.txt
export PELLAM_BOARD=$sim/board.ini
# A run that loops fails the scenario instead of running on.
export PELLAM_MACHINE_MAX_BOOTS=${PELLAM_MACHINE_MAX_BOOTS:-4}

rm -rf "$dir"
mkdir -p "$dir"
"$root/tools/sim-folder" "$build" "$sim"
(
  flock 9
  if [ ! -f "$template/.pellam-ready-4" ]; then
    WINEPREFIX=$template "$root/tools/wine-run" reg query 'HKCU\Software\Wine' </dev/null >/dev/null 2>&1
    WINEPREFIX=$template /usr/lib/wine/wineserver -w
  fi
) 9>"$template.copy.lock"
cp -a "$template" "$PELLAM_MACHINE_PREFIX"
# The machine's server runs on between its programs until the machine powers off.
export PELLAM_WINE_KEEP_SERVER=1
power_off() {
  [ -z "${machine_pid:-}" ] || kill "$machine_pid" 2>/dev/null || true  # a machine in the background ends too
  WINEPREFIX=$PELLAM_MACHINE_PREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true
}
# The machine powered off for good, and its disk thrown away.
finish() {
  power_off
  WINEPREFIX=$PELLAM_MACHINE_PREFIX /usr/lib/wine/wineserver -w 2>/dev/null || true
  rm -rf "$PELLAM_MACHINE_PREFIX"
}
trap finish EXIT

failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# A tool of the build in the machine's prefix, its output (without CRs) in $dir/out;
# never on a pipe, which the prefix's services would inherit and hold open.
tool() {
  WINEPREFIX=$PELLAM_MACHINE_PREFIX "$root/tools/wine-run" "$build/bin/$1" "${@:2}" </dev/null >"$dir/raw" 2>&1 ||
    { cat "$dir/raw"; exit 1; }
  tr -d '\r' <"$dir/raw" >"$dir/out"
}
simboard() { tool simboard.exe "$@"; }
# Wine's reg in the machine's prefix, its output (without CRs) in $dir/out; its exit code.
reg() {
  local rc=0
  (cd "$build" && WINEPREFIX=$PELLAM_MACHINE_PREFIX "$root/tools/wine-run" reg "$@") </dev/null >"$dir/raw" 2>&1 || rc=$?
  tr -d '\r' <"$dir/raw" >"$dir/out"
  return $rc
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# The user's crash-dump and boot-time settings, in the machine's registry.
crash_key='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\CrashControl'
session_key='HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Control\Session Manager'
# The value NAME of KEY as reg export writes it, type and bytes, on one line
# ("NAME"=dword:00000007, "NAME"=hex(7):61,00,...); empty when there is none.
reg_value() {
  reg export "$1" "$(windows_path "$dir/export.reg")" /y || { cat "$dir/out"; exit 1; }
  iconv -f UTF-16 -t UTF-8 "$dir/export.reg" | tr -d '\r' | awk -v key="[$1]" -v name="\"$2\"=" '
    $0 == key { inkey = 1; next }
    /^\[/ { inkey = 0 }
    inkey && index($0, name) == 1 { found = 1 }
    found {
      line = $0
      more = sub(/\\$/, "", line)
      sub(/^ +/, "", line)
      value = value line
      if (!more) { print value; exit }
    }'
}
# A crash-dump kind other than 3, and a boot-time check followed by a second program.
user_settings() {
  reg add "$crash_key" /v CrashDumpEnabled /t REG_DWORD /d 7 /f || { cat "$dir/out"; exit 1; }
  reg add "$session_key" /v BootExecute /t REG_MULTI_SZ /d 'autocheck autochk *\0second.exe /y' /f ||
    { cat "$dir/out"; exit 1; }
  user_crash=$(reg_value "$crash_key" CrashDumpEnabled)
  user_boot=$(reg_value "$session_key" BootExecute)
  [ "$user_crash" = '"CrashDumpEnabled"=dword:00000007' ] || fail "the user's crash dumps were not set: $user_crash"
  [[ $user_boot == '"BootExecute"=hex(7):61,00,'* ]] || fail "the user's boot-time programs were not set: $user_boot"
}
# The settings as the test of an earlier boot left them: 0 and an empty list written,
# the user's values remembered beside the program.
run_settings() {
  user_settings
  local data=${user_boot#*:}
  data=${data//,/}
  printf '[CrashDumpEnabled]\r\nType=4\r\nData=07000000\r\nExists=1\r\n[BootExecute]\r\nType=7\r\nData=%s\r\nExists=1\r\n' \
    "${data^^}" >"$sim/PellamSim.restore"
  reg add "$crash_key" /v CrashDumpEnabled /t REG_DWORD /d 0 /f || { cat "$dir/out"; exit 1; }
  reg add "$session_key" /v BootExecute /t REG_MULTI_SZ /d '' /f || { cat "$dir/out"; exit 1; }
}
# Both values exactly as the user had them, and nothing left remembered.
expect_user_settings() {
  local crash boot
  crash=$(reg_value "$crash_key" CrashDumpEnabled)
  boot=$(reg_value "$session_key" BootExecute)
  [ "$crash" = "$user_crash" ] || fail "CrashDumpEnabled is ${crash:-missing}, not the user's $user_crash"
  [ "$boot" = "$user_boot" ] || fail "BootExecute is ${boot:-missing}, not the user's $user_boot"
  expect_missing "$sim/PellamSim.restore"
}

# The settings file, in the program's key names: no break between steps, the shortest
# test unless a KEY=VALUE says otherwise.
settings() {
  local -A values=([Break]=0 [TestSec]=5)
  for pair in "$@"; do values[${pair%%=*}]=${pair#*=}; done
  {
    printf '[main]\r\n'
    for key in "${!values[@]}"; do printf '%s=%s\r\n' "$key" "${values[$key]}"; done
  } >"$sim/PellamSim.ini"
}
# Try files as earlier boots left them: ITEM_BCLK options as file lengths.
tries() {
  local slot=0
  for option in "$@"; do
    head -c "$option" /dev/zero >"$sim/PellamSim.try$slot"
    slot=$((slot + 1))
  done
}
# The restart entry that the run registered, in the machine's task list.
entry() {
  local path=${sim//\//\\}
  printf 'TARKA ORVANE\tZ:%s\\PellamSim.exe\t%s\n' "$path" "$1" >"$sim/board.ini.tasks"
}
# A concluded run shows its completion screen, whose OK ends the program.
pressed_ok="OK pressed on the completion screen; the program ended (exit code 0)"
# Runs the machine; its report in $report, its exit code in $machine_exit.
machine() {
  machine_exit=0
  "$root/tools/machine" --fast --bin "$sim" "$@" >"$report" 2>&1 </dev/null || machine_exit=$?
  cat "$report"
}

# The machine in the background, for a scenario that acts while the program runs.
machine_start() {
  "$root/tools/machine" --bin "$sim" "$@" >"$report" 2>&1 </dev/null &
  machine_pid=$!
}
machine_wait() {
  machine_exit=0
  wait "$machine_pid" || machine_exit=$?
  machine_pid=
  cat "$report"
}
# Waits until the board has applied base-clock option $1 (a test's step is under way).
wait_for_clock() {
  for _ in $(seq 600); do
    [ "$(board_file_value "item 0x03010011" applied)" = "$1" ] && return
    sleep 0.2
  done
  fail "the board never applied base-clock option $1"
}

expect_exit() { [ "$machine_exit" = "$1" ] || fail "the machine exited with $machine_exit, not $1"; }
expect_report() { grep -qF -- "$1" "$report" || fail "no report line with: $1"; }
expect_log() { grep -qF -- "$1" "$log" || fail "no program log line with: $1"; }
# The board's applied and stored option of ITEM.
expect_item() {
  simboard get "$1"
  [ "$(cat "$dir/out")" = "$2" ] || fail "$1 applied $(cat "$dir/out"), not $2"
  simboard get --stored "$1"
  [ "$(cat "$dir/out")" = "$3" ] || fail "$1 stored $(cat "$dir/out"), not $3"
}
expect_no_entry() { [ ! -s "$sim/board.ini.tasks" ] || fail "a restart entry is left: $(cat "$sim/board.ini.tasks")"; }
expect_size() { [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ] || fail "$1 is not $2 bytes long"; }
expect_missing() { [ ! -e "$1" ] || fail "$1 is left"; }
# The value of KEY in [SECTION] of the board file's text.
board_file_value() {
  awk -v s="[$1]" -v k="$2" '$0 == s { f = 1; next } /^\[/ { f = 0 } f && $1 == k { print $3 }' "$sim/board.ini"
}

case $scenario in
  hang_concludes|damaged_profile)
    # Boot 1 resumes with two tries used and the third slot free: from the stored
    # 136 MHz it passes 140 (steps of 4 MHz), stores 137 as the safe clock, applies
    # 144 and hangs. Boot 2 finds all three tries used: completeReason 1 at 137 MHz.
    # The test of boot 1 never stops; the conclusion gives the user's settings back.
    # A tuning profile whose memory frequency is no DWORD changes nothing of this.
    simboard init
    simboard model stable_bclk 41
    simboard set ITEM_BCLK 36 --stored
    settings lastWorkingFsb=39 step=4
    tries 41 40
    entry " -contauto -closebystop"
    user_settings
    if [ "$scenario" = damaged_profile ]; then
      profile_key='HKEY_CURRENT_USER\Software\TARKA\Strivo Profile'
      reg add "$profile_key" /v PellamFreq /t REG_SZ /d 3 /f || { cat "$dir/out"; exit 1; }
    fi
    machine -- -contauto -closebystop -devauto
    expect_exit 0
    expect_report "boot 1 ( -contauto -closebystop -devauto): hang after"
    expect_report "BCLK applied 144 MHz, stored 137 MHz"
    expect_report "boot 2 ( -contauto -closebystop -devauto): run concluded, $pressed_ok"
    expect_report "base clock: 137 MHz (default 133 MHz)"
    expect_report "CPU frequency: 2740 MHz (x20; default 2660 MHz)"
    expect_report "increase: +3.0 %"
    expect_report "run ended: completeReason 1 (all three tries used)"
    expect_log "restart, boot frequency: 136.00MHz, last overclocking: 139.00MHz"
    expect_log "### Apply BCLK Frequency(0x03010011), value: 140.00(28h)"
    expect_log "### Save BCLK Frequency(0x03010011), value: 137.00(25h)"
    expect_log "### Apply BCLK Frequency(0x03010011), value: 144.00(2ch)"
    expect_log "setAutorun - delete vista schedule task"
    expect_item ITEM_BCLK 37 37
    expect_no_entry
    expect_size "$sim/PellamSim.sav" 4096
    expect_size "$sim/PellamSim.try2" 40
    expect_user_settings
    ;;
  dropped_settings)
    # The machine hung at 142 MHz with 137 stored, and the firmware drops its stored
    # settings after a hang: the boot comes up at the defaults, below the safe clock
    # the run expects, and the run concludes (completeReason 3) at default + 3.
    simboard init
    simboard model stable_bclk 41
    simboard model hang_drops_stored 1
    simboard set ITEM_BCLK 37 --stored
    simboard set ITEM_VCORE 75 --stored
    simboard model hang_seconds 0
    simboard set ITEM_BCLK 42
    simboard check
    [ "$(cat "$dir/out")" = hang ] || fail "the prepared board did not hang: $(cat "$dir/out")"
    simboard model hang_seconds 3
    settings lastWorkingFsb=40
    tries 41 40 40
    entry " -contauto -closebystop"
    run_settings
    machine -- -contauto -closebystop -devauto
    expect_exit 0
    expect_report "boot 1 ( -contauto -closebystop -devauto): run concluded, $pressed_ok"
    expect_report "run ended: completeReason 3 (the firmware dropped the stored settings)"
    expect_report "base clock: 136 MHz (default 133 MHz)"
    expect_log "TForm1::FormCreate: current: 33 < shouldSave: 37"
    expect_log "***** ec reset.. tuning complete..."
    expect_item ITEM_BCLK 36 36
    expect_item ITEM_VCORE 70 70
    expect_no_entry
    expect_size "$sim/PellamSim.sav" 4096
    expect_user_settings
    ;;
  thermal_reboot)
    # A direct start's first step applies 135 MHz, where the thermal threshold trips:
    # the thermal watch reboots the machine. The restart concludes (completeReason 4)
    # at default + 3.
    simboard init
    simboard model thermal_trip_bclk 35
    settings
    user_settings
    machine --max-boots 3 -- -direct
    expect_exit 0
    expect_report "boot 1 ( -direct): reboot after"
    expect_report "boot 2 ( -contauto -closebystop -devauto): run concluded, $pressed_ok"
    expect_report "run ended: completeReason 4 (thermal reboot)"
    expect_log "start do pellam....."
    expect_log "TM set....."
    expect_log "tm reboot event acitvate....."
    expect_log "TmFile - FILE_CREATE"
    expect_log "***** FILE_CHECK.. checked..."
    expect_log "***** tm reboot.. tuning complete..."
    expect_item ITEM_BCLK 36 36
    expect_no_entry
    expect_missing "$sim/PellamSim.tm"
    expect_size "$sim/PellamSim.sav" 4096
    expect_user_settings
    ;;
  try_slot_unwritable)
    # A folder stands where the first try file belongs: the resumed run counts every
    # slot free, but its first step cannot record its try. The run ends as when all
    # tries are used and concludes at the clock it booted with, 136 MHz.
    simboard init
    simboard model stable_bclk 41
    simboard set ITEM_BCLK 36 --stored
    settings lastWorkingFsb=39 step=4
    mkdir "$sim/PellamSim.try0"
    entry " -contauto -closebystop"
    user_settings
    machine --max-boots 3 -- -contauto -closebystop -devauto
    expect_exit 0
    expect_report "boot 1 ( -contauto -closebystop -devauto): run concluded, $pressed_ok"
    expect_report "run ended: completeReason 1 (all three tries used)"
    expect_report "base clock: 136 MHz (default 133 MHz)"
    expect_log "restart, boot frequency: 136.00MHz, last overclocking: 139.00MHz"
    expect_log "setAutorun - delete vista schedule task"
    grep -qF "### Apply BCLK" "$log" && fail "a step applied a clock: $(grep -F "### Apply BCLK" "$log")"
    expect_item ITEM_BCLK 36 36
    expect_no_entry
    expect_size "$sim/PellamSim.sav" 4096
    expect_user_settings
    ;;
  stop_on_countdown|closed_on_countdown)
    # A run resumes after a hang that its test never came back from, and counts down
    # (60 s) with the presentation on; the user presses Stop on the countdown screen,
    # or closes the control window. The run ends, and the user's settings come back.
    simboard init
    simboard set ITEM_BCLK 36 --stored
    settings lastWorkingFsb=39 gui=1
    tries 41 40
    entry " -contauto -closebystop"
    run_settings
    machine_start -- -contauto -closebystop
    for _ in $(seq 300); do grep -qF "restart, boot frequency" "$log" 2>/dev/null && break; sleep 0.2; done
    if [ "$scenario" = stop_on_countdown ]; then
      tool machinectl.exe stop
    else
      sleep 2
      tool machinectl.exe close
    fi
    machine_wait
    expect_exit 0
    # The Stop button writes the snapshot file, which the machine takes for a conclusion.
    expect_report "boot 1 ( -contauto -closebystop): "
    expect_report "the program ended (exit code 0)"
    grep -qF "### Apply BCLK" "$log" && fail "the countdown was not stopped: $(grep -F "### Apply BCLK" "$log")"
    expect_log "TmFile FILE_DELETE by stopNextAuto"
    expect_no_entry
    expect_user_settings
    ;;
  auto_again|closed_during_test)
    # A direct start's first test runs (the clock at 135 MHz for 300 s) when the user
    # presses AUTO (now "Stop") again, or closes the control window.
    simboard init
    settings TestSec=300
    user_settings
    machine_start --fast -- -direct
    wait_for_clock 35
    if [ "$scenario" = auto_again ]; then
      tool machinectl.exe press Stop
      for _ in $(seq 100); do [ -z "$(cat "$sim/board.ini.tasks" 2>/dev/null)" ] && break; sleep 0.2; done
      sleep 1
    fi
    tool machinectl.exe close
    machine_wait
    expect_exit 0
    expect_report "boot 1 ( -direct): the program ended (exit code 0)"
    expect_log "TmFile FILE_DELETE by stopNextAuto"
    expect_no_entry
    expect_user_settings
    ;;
  manual_test_stop)
    # With the control window shown, the user starts a test with "Test" and stops
    # it with "Stop" while it runs, then closes the window.
    simboard init
    settings TestSec=300
    user_settings
    machine_start --fast -- -swdebug
    # The window's creation has stored the settings (with the watchdog box) when it is ready.
    for _ in $(seq 600); do grep -q "^watchdog=" "$sim/PellamSim.ini" && break; sleep 0.2; done
    sleep 2
    tool machinectl.exe press Test
    wait_for_clock 35
    tool machinectl.exe press Stop
    sleep 2
    tool machinectl.exe close
    machine_wait
    expect_exit 0
    expect_report "boot 1 ( -swdebug): the program ended (exit code 0)"
    expect_log "### Apply BCLK Frequency(0x03010011), value: 135.00(23h)"
    expect_no_entry
    expect_user_settings
    ;;
  aging_cycle)
    # An aging run resumes with all three tries used: it stores the default clock,
    # sets ITEM_AGING_RESTART and reboots. The next boot starts a new cycle, whose
    # first step (135 MHz) hangs: the machine is stable up to 134 MHz.
    simboard init
    simboard model stable_bclk 34
    simboard set ITEM_BCLK 34 --stored
    settings lastWorkingFsb=37
    tries 41 40 39
    entry " -contauto -aging -closebystop"
    machine --max-boots 2 -- -contauto -aging -closebystop -devauto
    expect_exit 3
    expect_report "boot 1 ( -contauto -aging -closebystop -devauto): reboot after"
    expect_report "BCLK applied 134 MHz, stored 133 MHz"
    expect_report "boot 2 ( -contauto -aging -closebystop -devauto): hang after"
    expect_report "boot limit of 2 reached"
    expect_log "restart, boot frequency: 134.00MHz"
    expect_log "No. 1 - frequency: 141.00MHz"
    expect_log "### Save Aging Restart(0x09080000), value: Yes(1h)"
    expect_log "aging restart for next test..."
    expect_log "restart, boot frequency: 133.00MHz, last overclocking: 133.00MHz"
    expect_log "### Save Aging Restart(0x09080000), value: No(0h)"
    expect_log "### Apply BCLK Frequency(0x03010011), value: 135.00(23h)"
    expect_item ITEM_AGING_RESTART 1 0
    expect_size "$sim/PellamSim.try0" 33
    expect_missing "$sim/PellamSim.try1"
    ;;
  watchdog_freeze)
    # A direct start with a long test; once its first step has applied its clock,
    # the control window's thread is suspended. The watchdog thread sends at most
    # the kicks left in its budget, and the watchdog resets the machine.
    simboard init
    settings TestSec=300
    "$root/tools/machine" --fast --max-boots 1 --bin "$sim" -- -direct -swdebug >"$report" 2>&1 </dev/null &
    machine_pid=$!
    # The first step applied its clock while the watchdog is armed; a second later
    # the step waits for the main thread or for a kick, and every request is a kick.
    for _ in $(seq 600); do
      [ "$(board_file_value "item 0x03010011" applied)" = 35 ] &&
        [ "$(board_file_value "item 0x11060007" applied)" = 8000 ] && break
      sleep 0.2
    done
    sleep 1
    before=$(board_file_value board requests)
    tool machinectl.exe freeze
    grep -q "^froze thread " "$dir/out" || fail "no thread frozen: $(cat "$dir/out")"
    machine_exit=0
    wait "$machine_pid" || machine_exit=$?
    cat "$report"
    expect_exit 3
    expect_report "boot 1 ( -direct -swdebug): watchdog reset after"
    [ "$(board_file_value machine halted)" = watchdog ] || fail "the board recorded no watchdog reset"
    kicks=$(($(board_file_value board requests) - before))
    echo "kicks after the freeze: $kicks"
    [ "$kicks" -ge 1 ] && [ "$kicks" -le 5 ] || fail "$kicks kicks after the freeze, not 1 to 5"
    expect_log "start do pellam....."
    expect_log "### Apply BCLK Frequency(0x03010011), value: 135.00(23h)"
    ;;
  stress_error)
    # The stress programs find wrong results above 138 MHz; the machine would hang only
    # above 147. Boot 1 resumes with one try used: from the stored 136 MHz (steps of 4)
    # it applies 140, where a stress program reports a wrong result: the step fails as
    # a hang there would, and the machine reboots at once with the restart entry kept.
    # Boot 2 resumes the same way with the second try; boot 3 finds all three tries
    # used and concludes (completeReason 1) at 136 MHz, below the clock that erred.
    simboard init
    simboard model error_bclk 38
    simboard set ITEM_BCLK 36 --stored
    settings lastWorkingFsb=39 step=4
    tries 41
    entry " -contauto -closebystop"
    machine -- -contauto -closebystop -devauto
    expect_exit 0
    expect_report "boot 1 ( -contauto -closebystop -devauto): reboot after"
    expect_report "boot 2 ( -contauto -closebystop -devauto): reboot after"
    expect_report "boot 3 ( -contauto -closebystop -devauto): run concluded, $pressed_ok"
    expect_report "run ended: completeReason 1 (all three tries used)"
    expect_report "base clock: 136 MHz (default 133 MHz)"
    expect_log "restart, boot frequency: 136.00MHz, last overclocking: 139.00MHz"
    expect_log "restart, boot frequency: 136.00MHz, last overclocking: 136.00MHz"
    expect_log "### Apply BCLK Frequency(0x03010011), value: 140.00(28h)"
    [ "$(grep -cE ' - \*\*\*\*\* stress test error: (Heatrun|Memprobe)\.exe: .* wrong' "$log")" = 2 ] ||
      fail "not one stress test error line per failed step"
    grep -q "^lastWorkingFsb=36" "$sim/PellamSim.ini" || fail "140 MHz counted as working"
    expect_item ITEM_BCLK 36 36
    expect_no_entry
    expect_size "$sim/PellamSim.try0" 41
    expect_size "$sim/PellamSim.try1" 36
    expect_size "$sim/PellamSim.try2" 36
    # Each program process logs its first 8 errors, then a count at each power of two.
    most=$(cat "$sim/Memprobe.log" 2>/dev/null | tr -d '\r' |
      sed -n 's/^[0-9-]* [0-9:]* \(process [0-9]*\):.*/\1/p' | sort | uniq -c | sort -rn | awk 'NR == 1 { print $1 }')
    heatrun=$(wc -l <"$sim/Heatrun.log" || echo 0)
    echo "Heatrun.log: $heatrun lines; Memprobe.log: at most ${most:-0} lines of one process"
    [ "${most:-0}" -le 72 ] || fail "a Memprobe.exe process logged $most lines"
    [ "$heatrun" -le 144 ] || fail "Heatrun.log holds $heatrun lines over two failed steps"
    ;;
  *)
    echo "unknown scenario $scenario"
    exit 2
    ;;
esac

[ "$failures" = 0 ] || { echo "program log $log:"; cat "$log"; exit 1; }
echo "scenario $scenario passed"
