#!/usr/bin/env bash
# Configures and builds everything (program, tests, benchmarks) in Release mode.
# Usage: scripts/build.sh [build-folder] [extra cmake arguments...]
# ZEVARO_WERROR=ON in the environment turns compiler warnings into errors (CI does).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
shift || true
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DZEVARO_WERROR="${ZEVARO_WERROR:-OFF}" "$@"
cmake --build "$build" -j"$(nproc)"
