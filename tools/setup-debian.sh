#!/usr/bin/env bash
# Installs, on a Debian 12 machine, every Debian package that building and testing the project
# needs (listed in tools/debian-packages.txt), and generates the locales the tests switch to.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t packages < <(grep -v -E '^\s*(#|$)' "$here/debian-packages.txt")

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for pkg in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -q
  as_root apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# The number formatting tests run under a locale whose decimal separator is a comma.
if ! locale -a 2>/dev/null | grep -q -i '^ru_RU\.utf-\?8$'; then
  echo "setup: generating the ru_RU.UTF-8 locale"
  if [ -f /etc/locale.gen ] && grep -q '^# *ru_RU.UTF-8' /etc/locale.gen; then
    as_root sed -i 's/^# *\(ru_RU.UTF-8\)/\1/' /etc/locale.gen
  elif [ -f /etc/locale.gen ] && ! grep -q '^ru_RU.UTF-8' /etc/locale.gen; then
    echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  fi
  as_root locale-gen >/dev/null
fi
echo "setup: all build and test dependencies are present"
