#!/usr/bin/env bash
# Fails when a tracked C++ file under src/, tests/, tools/, bench/ or fuzz/ differs from what
# clang-format makes of it (.clang-format). `make format` rewrites them in place.
#
#   scripts/check-format.sh            # every tracked file
#   scripts/check-format.sh FILE...    # only these
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$repo"
command -v clang-format >/dev/null || { echo "check-format: clang-format is not installed" >&2; exit 1; }

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'tools/*.h' 'tools/*.cpp' 'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp')
fi
[ ${#files[@]} -gt 0 ] || exit 0

# clang-format names every line it would change (file:line:column) and exits non-zero.
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run -Werror \
    2> >(grep -E '^[^ ].*: error:' >&2); then
  echo "check-format: the files above are not formatted; run 'make format'" >&2
  exit 1
fi
