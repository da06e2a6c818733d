#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
needed=(cmake ninja-build g++ clang libclang-rt-14-dev libncurses-dev libgtest-dev tmux python3
        groff-base less desktop-file-utils locales xvfb xfonts-base xterm xdotool
        x11-xkb-utils screen dpkg-dev lintian chromium)
# velmor-web: Boost.Beast for HTTP and WebSocket, libsodium for the password
# hashes, Debian's monospaced font for the page, npm for xterm.js.
needed+=(libboost-dev libsodium-dev pkg-config fonts-dejavu-core)
# Its TLS test puts the guide's nginx in front, with a certificate of its own.
needed+=(nginx-light openssl)
command -v npm >/dev/null || needed+=(npm)
# The printing test runs a private scheduler of its own; the recommended
# extras (browsing, scanning, colour management) are services it has no use for.
bare=(cups-daemon cups-client)

missing_of() {
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}
mapfile -t missing < <(missing_of "${needed[@]}")
mapfile -t missing_bare < <(missing_of "${bare[@]}")
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

if [ ${#missing[@]} -gt 0 ] || [ ${#missing_bare[@]} -gt 0 ]; then
  echo "Installiere fehlende Pakete: ${missing[*]} ${missing_bare[*]}"
  # No package may start a system service here: the tests start what they
  # need on private sockets. policy-rc.d is Debian's switch for that.
  policy=/usr/sbin/policy-rc.d
  if [ ! -e "$policy" ]; then
    "${as_root[@]}" sh -c "printf '#!/bin/sh\nexit 101\n' > $policy && chmod 755 $policy"
    trap '"${as_root[@]}" rm -f "$policy"' EXIT
  fi
  install=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq)
  "${as_root[@]}" apt-get update -qq
  [ ${#missing[@]} -eq 0 ] || "${install[@]}" "${missing[@]}"
  [ ${#missing_bare[@]} -eq 0 ] || "${install[@]}" --no-install-recommends "${missing_bare[@]}"
fi

# The Latin-1 locale the terminal tests type umlauts in.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.iso88591'; then
  echo "Erzeuge die Locale de_DE.ISO-8859-1"
  "${as_root[@]}" sed -i 's/^# *\(de_DE ISO-8859-1\)$/\1/' /etc/locale.gen
  grep -qx 'de_DE ISO-8859-1' /etc/locale.gen ||
    echo 'de_DE ISO-8859-1' | "${as_root[@]}" tee -a /etc/locale.gen >/dev/null
  "${as_root[@]}" locale-gen >/dev/null
  # Where locale.gen is not used, the locale is built directly.
  locale -a 2>/dev/null | grep -qix 'de_DE.iso88591' ||
    "${as_root[@]}" localedef -i de_DE -f ISO-8859-1 de_DE.ISO-8859-1
fi

# xterm.js for the page and the browser tests' driver, exactly as the lock
# file pins them; the copy of the lock file says what is installed.
web=$(dirname "$0")/../web
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
  echo "Installiere die npm-Pakete von velmor-web"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.installed-lock.json)
fi
