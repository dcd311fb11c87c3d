#!/usr/bin/env bash
# The browser benchmark of the front desk at a club of 50,000 members (bench/ui/ui_bench.mjs): prints its
# figures beside the aims and never fails on a time. Not part of the test command.
# Usage: scripts/ui_bench.sh [build-folder] [--members N] [--checkins N] [--payments N]
# ZEVARO_FIT, ZEVARO_SEED_CLUB, ZEVARO_UI_DIR and E2E_NODE_MODULES, when set, replace the build folder's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
if [ $# -gt 0 ] && [[ "$1" != --* ]]; then
  build="$(cd "$1" && pwd)"
  shift
fi
export ZEVARO_FIT="${ZEVARO_FIT:-$build/zevaro-fit}"
export ZEVARO_SEED_CLUB="${ZEVARO_SEED_CLUB:-$build/bench/seed/seed_club}"
export ZEVARO_UI_DIR="${ZEVARO_UI_DIR:-$build/ui}"
export E2E_NODE_MODULES="${E2E_NODE_MODULES:-$build/npm/e2e/node_modules}"
exec node "$root/bench/ui/ui_bench.mjs" "$@"
