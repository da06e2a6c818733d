#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
needed=(cmake ninja-build g++ clang libclang-rt-14-dev libncurses-dev libgtest-dev tmux python3
        groff-base less desktop-file-utils)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installiere fehlende Pakete: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  fi
fi
# The Latin-1 locale the terminal tests run the program in, generated once.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
  echo "Erzeuge die Locale de_DE.ISO-8859-1"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "install ok installed" ||
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq locales
  $sudo localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
fi
