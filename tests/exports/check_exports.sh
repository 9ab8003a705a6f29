#!/usr/bin/env bash
# Checks the built module library as a host's loader sees it: exactly the two entry
# functions exported by name, and for Windows a 32-bit DLL that needs only system DLLs.
# Usage: check_exports.sh LIBRARY NM OBJDUMP [windows]
set -euo pipefail
library=$1 nm=$2 objdump=$3 kind=${4:-elf}
want=$'getModuleProperties\nmakeModule'

fail() { echo "check_exports: $*" >&2; exit 1; }

if [ "$kind" = windows ]; then
  headers=$("$objdump" -p "$library")
  grep -q "file format pei-i386" <<<"$headers" || fail "$library is not a PE32 DLL for i386"
  names=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
    sed -n 's/^\s*\[ *[0-9]*\] //p' | sort)
  [ "$names" = "$want" ] || fail "exports are: $names"
  # Only DLLs every Windows installation has; no compiler runtime beside the module.
  dlls=$(sed -n 's/^\s*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
  for dll in $dlls; do
    case "$dll" in
      kernel32.dll | msvcrt.dll | user32.dll | ntdll.dll | advapi32.dll) ;;
      *) fail "imports $dll, which is not a system DLL" ;;
    esac
  done
else
  names=$("$nm" -D --defined-only "$library" | awk '$2 ~ /^[A-TV-Z]$/ && $2 != "W" {print $3}' | sort)
  [ "$names" = "$want" ] || fail "exports are: $names"
fi
echo "check_exports: $library exports exactly getModuleProperties and makeModule"
