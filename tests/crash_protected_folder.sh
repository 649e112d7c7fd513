#!/usr/bin/env bash
# Runs crash_test's protected-folder case: the crashing program sits in a folder that refuses new
# files, as an install folder does for a user. Files are made by the Wine server, and the tests may
# run as root, whom file modes do not stop; so a prefix of its own is run by a server without the
# power to override them, and the folder's write bits are taken away on the host.
# Usage: crash_protected_folder.sh BUILD_DIR crash_test.exe crash_test_target.exe
#        crash_test_companion.exe crash_test_attach.dll
set -euo pipefail
build=$1 test_program=$2 target=$3 companion=$4 attach=$5

work=$(mktemp -d "$build/crash-protected.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win32
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT

limited=()
if [ "$(id -u)" = 0 ]; then limited=(setpriv --bounding-set=-dac_override,-dac_read_search --); fi
"${limited[@]}" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || { cat "$work/wineboot.log" >&2; exit 1; }

folder=$work/program
mkdir "$folder"
cp "$target" "$attach" "$folder/"
cp "$companion" "$folder/ZidaRevoda.exe"
chmod a-w "$folder"

QUILLET_PROTECTED_FOLDER="Z:${folder//\//\\}\\" "${limited[@]}" wine "$test_program" \
  --gtest_also_run_disabled_tests --gtest_filter='*ProtectedProgramFolder*' </dev/null
