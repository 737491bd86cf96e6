#!/usr/bin/env bash
# The browser walks: for each walk (walk.mjs, then every *.spec.mjs) a game of its own starts on a
# free loopback port with a manual clock, a fixed seed and a throw-away data folder; headless
# Chromium drives it. Exits non-zero when any walk fails.
#
#   tests/e2e/run.sh build/seasons [walk ...]     (walk: "walk", "home", "world"; default all)
#
# Screenshots go to <folder of seasons>/e2e-artifacts/<walk> (or $SEASONS_E2E_ARTIFACTS/<walk>).
set -euo pipefail

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 <path to the seasons executable> [walk ...]" >&2
  exit 2
fi
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
shift
only=("$@")
here=$(cd "$(dirname "$0")" && pwd)
artifacts=${SEASONS_E2E_ARTIFACTS:-$(dirname "$exe")/e2e-artifacts}

command -v node >/dev/null || { echo "e2e: node is missing (scripts/install-deps.sh installs it)" >&2; exit 1; }
if [ ! -f "$here/node_modules/playwright-core/package.json" ] || [ ! -f "$here/node_modules/axe-core/package.json" ]; then
  echo "e2e: installing playwright-core and axe-core"
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/seasons-e2e.XXXXXX")
pid=""
service_pid=""
stop_game() {
  local p
  for p in "$pid" "$service_pid"; do
    if [ -n "$p" ] && kill -0 "$p" 2>/dev/null; then
      kill "$p" 2>/dev/null || true
      wait "$p" 2>/dev/null || true
    fi
  done
  pid=""
  service_pid=""
}
cleanup() {
  stop_game
  rm -rf "$work"
}
trap cleanup EXIT

# Runs one walk against a fresh game; returns the walk's status.
run_walk() {
  local script=$1 name
  name=$(basename "$script" .mjs)
  name=${name%.spec}
  local dir="$work/$name"
  mkdir -p "$dir"
  # A walk that needs a service of its own (<walk>.service.mjs) gets it started first; the
  # service writes what the game needs to find it into the game's data folder.
  local service="$here/$name.service.mjs"
  if [ -f "$service" ]; then
    node "$service" "$dir" >"$dir/service.log" 2>&1 &
    service_pid=$!
    for _ in $(seq 1 100); do
      [ -f "$dir/service.ready" ] && break
      kill -0 "$service_pid" 2>/dev/null || break
      sleep 0.1
    done
    if [ ! -f "$dir/service.ready" ]; then
      echo "e2e: $name: its service did not start" >&2
      cat "$dir/service.log" >&2
      stop_game
      return 1
    fi
  fi
  # A walk may start its game with more options: the first line "// e2e-args: ..." of the walk.
  local extra=()
  read -r -a extra <<<"$(sed -n '1s|^// e2e-args: ||p' "$script")"
  # Port 0: the system hands out a free port, which the game prints with its address.
  "$exe" --no-browser --manual-clock --seed 20261223 --data-dir "$dir/data" --port 0 "${extra[@]}" \
    >"$dir/out.log" 2>"$dir/err.log" &
  pid=$!
  local address=""
  for _ in $(seq 1 200); do
    address=$(sed -n 's/^Seasons is running at //p' "$dir/out.log" | head -n 1)
    [ -n "$address" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ -z "$address" ]; then
    echo "e2e: $name: the game did not start" >&2
    cat "$dir/out.log" "$dir/err.log" >&2
    stop_game
    return 1
  fi
  echo "== e2e: $name"
  local status=0
  timeout 120 node "$script" "$address" "$artifacts/$name" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "e2e: $name failed (status $status); the game's output:" >&2
    tail -n 40 "$dir/err.log" >&2 || true
  fi
  stop_game
  return "$status"
}

# Walks with a service of their own may start the game themselves.
export SEASONS_EXE="$exe"

failed=()
for script in "$here/walk.mjs" "$here"/*.spec.mjs; do
  [ -f "$script" ] || continue
  if [ ${#only[@]} -gt 0 ]; then
    n=$(basename "$script" .mjs); n=${n%.spec}
    [[ " ${only[*]} " == *" $n "* ]] || continue
  fi
  run_walk "$script" || failed+=("$(basename "$script")")
done
echo "e2e: screenshots in $artifacts"
if [ ${#failed[@]} -gt 0 ]; then
  echo "e2e: failed: ${failed[*]}" >&2
  exit 1
fi
echo "e2e: every walk passed"
