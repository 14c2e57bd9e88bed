#!/usr/bin/env bash
# A plug-in library exports the four COM server entry points and nothing else.
set -euo pipefail
expected=$'DllCanUnloadNow\nDllGetClassObject\nDllRegisterServer\nDllUnregisterServer'
actual=$(nm -D --defined-only "$1" | awk '$2 ~ /^[A-Z]$/ { print $3 }' | sort)
if [ "$actual" != "$expected" ]; then
  echo "$1 exports:"
  echo "$actual"
  exit 1
fi
