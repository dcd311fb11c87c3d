#!/usr/bin/env bash
# Installs every Debian package the build and the tests need: the desktop libraries (GTK 3, WebKitGTK 4.1)
# for the controller window and the web-view library, Xvfb and the X test extension for the tests that show
# them, and dpkg-dev for the package cpack builds. Safe to run again: packages already present are skipped,
# and nothing is installed when everything is there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git ca-certificates
  libsqlite3-dev libsqlitecpp-dev sqlite3
  libboost-dev libcpp-httplib-dev nlohmann-json3-dev zlib1g-dev
  libssl-dev libcurl4-openssl-dev
  libqrencode-dev libzbar-dev libxlsxwriter-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  unzip
  libnotify-bin zenity
  nodejs npm
  chromium
  libgtk-3-dev libwebkit2gtk-4.1-dev
  xvfb libx11-dev libxtst-dev
  dpkg-dev
)

# Names that an installed package provides count as present: a Node.js build that bundles npm provides
# "npm" and conflicts with the separate package, which apt would otherwise try to install.
provided=" $(dpkg-query -W -f='${db:Status-Status} ${Provides}\n' 2>/dev/null |
  sed -n 's/^installed //p' | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | tr '\n' ' ') "

missing=()
for pkg in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" &&
    [[ "$provided" != *" $pkg "* ]]; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
