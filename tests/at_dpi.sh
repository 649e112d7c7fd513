#!/usr/bin/env bash
# Runs a Windows program with the screen's DPI (HKCU\Control Panel\Desktop\LogPixels) set as
# given, and puts the value back as it was when the program ends, however it ends. Wine reads the
# value as each program starts; the tests run one at a time, so no other program sees it.
# Usage: at_dpi.sh DPI program.exe [args...]
set -u
dpi=$1; shift
key='HKCU\Control Panel\Desktop'
before=$(wine reg query "$key" /v LogPixels 2>/dev/null | awk '$1 == "LogPixels" {print $3}')
restore() {
  if [ -n "$before" ]; then
    wine reg add "$key" /v LogPixels /t REG_DWORD /d $((before)) /f
  else
    wine reg delete "$key" /v LogPixels /f
  fi >/dev/null 2>&1
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 || exit 1
wine "$@"
