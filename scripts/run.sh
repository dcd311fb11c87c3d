#!/usr/bin/env bash
# The one command that runs the program: installs what is missing (as root), builds (Release, into build/),
# then starts build/zevaro-fit with the arguments given here, for example --headless or --port 19100.
# The program prints the address it serves at; Ctrl+C stops it and closes the database cleanly.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ "$(id -u)" -eq 0 ]; then
  "$root/scripts/setup.sh"
fi
"$root/scripts/build.sh" "$root/build"
exec "$root/build/zevaro-fit" "$@"
