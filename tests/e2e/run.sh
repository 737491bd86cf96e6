#!/usr/bin/env bash
# The browser walk: starts the game on a free loopback port with a manual clock, a fixed seed and
# a throw-away data folder, drives it with headless Chromium, and exits non-zero on any failure.
#
#   tests/e2e/run.sh build/seasons
#
# Screenshots go to <folder of seasons>/e2e-artifacts (or $SEASONS_E2E_ARTIFACTS).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <path to the seasons executable>" >&2
  exit 2
fi
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${SEASONS_E2E_ARTIFACTS:-$(dirname "$exe")/e2e-artifacts}

command -v node >/dev/null || { echo "e2e: node is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
if [ ! -f "$here/node_modules/playwright-core/package.json" ]; then
  echo "e2e: installing playwright-core"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/seasons-e2e.XXXXXX")
pid=""
cleanup() {
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Port 0: the system hands out a free port, which the game prints with its address.
"$exe" --no-browser --manual-clock --seed 20261223 --data-dir "$work/data" --port 0 \
  >"$work/out.log" 2>"$work/err.log" &
pid=$!

address=""
for _ in $(seq 1 200); do
  address=$(sed -n 's/^Seasons is running at //p' "$work/out.log" | head -n 1)
  [ -n "$address" ] && break
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$address" ]; then
  echo "e2e: the game did not start" >&2
  cat "$work/out.log" "$work/err.log" >&2
  exit 1
fi

status=0
timeout 120 node "$here/walk.mjs" "$address" "$artifacts" || status=$?
if [ "$status" -ne 0 ]; then
  echo "e2e: failed (status $status); the game's output:" >&2
  tail -n 40 "$work/err.log" >&2 || true
fi
echo "e2e: screenshots in $artifacts"
exit "$status"
