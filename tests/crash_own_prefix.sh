#!/usr/bin/env bash
# Runs one of crash_test's cases that need a Wine prefix of their own, named by the first argument:
# - protected_folder: the crashing program sits in a folder that refuses new files, as an install
#   folder does for a user. Files are made by the Wine server, and the tests may run as root, whom
#   file modes do not stop; so the prefix's server runs without the power to override them, and
#   the folder's write bits are taken away on the host;
# - start_up_dll: one of the DLLs that the program loads from the system folder at start-up aborts
#   in its attach. It is one that Wine does not have, so the planted file is the one found there.
# Usage: crash_own_prefix.sh CASE BUILD_DIR crash_test.exe crash_test_target.exe
#        crash_test_companion.exe crash_test_attach.dll quillet.exe
set -euo pipefail
case=$1 build=$2 test_program=$3 target=$4 companion=$5 attach=$6 quillet=$7

work=$(mktemp -d "$build/crash-$case.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win32
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  chmod -R u+w "$work"
  rm -rf "$work"
}
trap cleanup EXIT

limited=()
if [ "$case" = protected_folder ] && [ "$(id -u)" = 0 ]; then
  limited=(setpriv --bounding-set=-dac_override,-dac_read_search --)
fi
"${limited[@]}" wineboot -i >"$work/wineboot.log" 2>&1 </dev/null || { cat "$work/wineboot.log" >&2; exit 1; }

folder=$work/program
mkdir "$folder"
cp "$companion" "$folder/ZidaRevoda.exe"
case $case in
  protected_folder)
    cp "$target" "$attach" "$folder/"
    chmod a-w "$folder"
    filter='*ProtectedProgramFolder*';;
  start_up_dll)
    cp "$quillet" "$folder/"
    system=$WINEPREFIX/drive_c/windows/system32
    [ ! -e "$system/profapi.dll" ] || { echo "the prefix has its own profapi.dll" >&2; exit 1; }
    cp "$attach" "$system/profapi.dll"
    filter='*StartUpDll*';;
  *) echo "unknown case $case" >&2; exit 2;;
esac

QUILLET_CRASH_FOLDER="Z:${folder//\//\\}\\" "${limited[@]}" wine "$test_program" \
  --gtest_also_run_disabled_tests --gtest_filter="$filter" </dev/null
