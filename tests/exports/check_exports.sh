#!/usr/bin/env bash
# Checks a built file as the system's loader sees it. A module library: exactly the two entry
# functions exported by name, and for Windows a 32-bit DLL that needs only system DLLs. A
# Windows program beside it (kind windows-program): 32-bit, needing only system DLLs too.
# Usage: check_exports.sh FILE NM OBJDUMP [elf|windows|windows-program]
set -euo pipefail
library=$1 nm=$2 objdump=$3 kind=${4:-elf}
want=$'getModuleProperties\nmakeModule'

fail() { echo "check_exports: $*" >&2; exit 1; }

# Only DLLs every Windows installation has; no compiler runtime beside the module or the tool.
system_dlls_only() {
  local dlls dll
  dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$1" | tr 'A-Z' 'a-z' | sort -u)
  [ -n "$dlls" ] || fail "$library imports no DLL at all; is this objdump's output?"
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | ntdll.dll | advapi32.dll | shell32.dll) ;;
      *) fail "$library imports $dll, which is not a system DLL" ;;
    esac
  done
}

case "$kind" in
  windows | windows-program)
    headers=$("$objdump" -p "$library")
    grep -q "file format pei-i386" <<<"$headers" || fail "$library is not a 32-bit PE file for i386"
    system_dlls_only "$headers"
    if [ "$kind" = windows-program ]; then
      echo "check_exports: $library is a 32-bit Windows program that imports only system DLLs"
      exit 0
    fi
    names=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
      sed -n 's/^\s*\[ *[0-9]*\] //p' | sort)
    ;;
  *)
    names=$("$nm" -D --defined-only "$library" | awk '$2 ~ /^[A-TV-Z]$/ && $2 != "W" {print $3}' | sort)
    ;;
esac
[ "$names" = "$want" ] || fail "exports are: $names"
echo "check_exports: $library exports exactly getModuleProperties and makeModule"
