#!/usr/bin/env bash
# Installs the Debian packages that are missing, when missing:
#   scripts/ensure-packages.sh run    what building and running the trainer need
#   scripts/ensure-packages.sh test   that and what the tests need (the default)
# With --list first it names the packages of the set and installs nothing.
set -euo pipefail
list=0
if [ "${1:-}" = --list ]; then
  list=1
  shift
fi
set_name=${1:-test}
case "$set_name" in
  run | test) ;;
  *) echo "Aufruf: $0 [--list] [run|test]" >&2; exit 2 ;;
esac

# Building (the build compiles the unit tests too) and running: the help
# viewer pages with less.
run=(cmake ninja-build g++ libncurses-dev libgtest-dev less)
# lld places the trainer's start-up code side by side (daten/CMakeLists.txt).
run+=(lld)
# The tests' tools, one package a word.
test=(clang libclang-rt-14-dev tmux python3 groff-base desktop-file-utils locales xvfb xfonts-base
      xterm xdotool x11-xkb-utils screen dpkg-dev lintian chromium poppler-utils)
run+=(libsodium-dev libacl1-dev); test+=(acl)  # the class store: signatures, its ACLs; getfacl for the admin
# velmor-web: Boost.Beast for HTTP and WebSocket, Debian's monospaced font
# for the page, npm for xterm.js; its TLS test puts the guide's nginx in
# front, with a certificate of its own.
run+=(libboost-dev pkg-config fonts-dejavu-core); test+=(nginx-light openssl)
command -v npm >/dev/null || run+=(npm)
# The printing test runs a private scheduler of its own; the recommended
# extras (browsing, scanning, colour management) are services it has no use for.
bare=(cups-daemon cups-client cups-filters)

needed=("${run[@]}")
[ "$set_name" = run ] || needed+=("${test[@]}")
[ "$set_name" = run ] && bare=()
if [ "$list" = 1 ]; then
  printf '%s\n' "${needed[@]}" "${bare[@]}"
  exit 0
fi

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

# xterm.js for the page, and for the tests also their browser driver,
# exactly as the lock file pins them; the copy of the lock file says that
# everything is installed.
web=$(dirname "$0")/../web
if [ "$set_name" = run ]; then
  [ -e "$web/node_modules/@xterm/xterm/lib/xterm.js" ] ||
    (cd "$web" && npm ci --omit=dev --no-audit --no-fund --loglevel=error)
elif ! cmp -s "$web/package-lock.json" "$web/node_modules/.installed-lock.json"; then
  echo "Installiere die npm-Pakete von velmor-web"
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error &&
    cp package-lock.json node_modules/.installed-lock.json)
fi

# The Latin-1 locale the terminal tests type umlauts in; running the
# trainer does not need it.
[ "$set_name" = run ] && exit 0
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

