#!/usr/bin/env bash
# Installs every Debian package that building, testing and running photolumigrid needs.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

# One package a line in scripts/deps/*.txt, one file per area of the project ("#" starts a comment).
mapfile -t packages < <(cat "$(dirname "$0")"/deps/*.txt | sed 's/#.*//' | tr -s ' \t' '\n' | grep -v '^$' | sort -u)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get -o DPkg::Lock::Timeout=900 update
    $sudo apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${missing[@]}"
fi
