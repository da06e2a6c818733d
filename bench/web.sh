#!/usr/bin/env bash
# Builds the release programs and measures velmor-web with 40 pupils typing
# at 300 A/min over loopback; writes bench/WEB.md. Takes about a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-packages.sh
if ! dpkg-query -W -f='${Status}' python3-websocket 2>/dev/null | grep -q "install ok installed"; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq python3-websocket
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" >/dev/null
# The system's interpreter: the WebSocket client comes as a Debian package.
exec /usr/bin/python3 bench/web.py --build build/release --out bench/WEB.md "$@"
