#!/usr/bin/env bash
# Fails when the foundation library needs a symbol that only the skin library or Qt Widgets
# defines: the foundation must link without either.
# Usage: check-links.sh <libphoto_foundation.a> <libphoto_skin.a> <libQt5Widgets.so>
set -euo pipefail
foundation=$1 skin=$2 widgets=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
nm --undefined-only "$foundation" 2>/dev/null | awk '{ print $NF }' | sort -u >"$work/needed"
nm --defined-only "$skin" 2>/dev/null | awk 'NF == 3 && $2 ~ /[TWVBDR]/ { print $3 }' \
    | sort -u >"$work/skin"
nm -D --defined-only "$widgets" | awk '{ print $NF }' | sed 's/@.*//' | sort -u >"$work/widgets"
# Symbols the foundation defines itself (one object using another's) are not outside needs.
nm --defined-only "$foundation" 2>/dev/null | awk 'NF == 3 { print $3 }' | sort -u \
    >"$work/own"
comm -23 "$work/needed" "$work/own" >"$work/outside"
status=0
for library in skin widgets; do
    found=$(comm -12 "$work/outside" "$work/$library")
    if [ -n "$found" ]; then
        echo "photo_foundation needs symbols of $library:"
        echo "$found" | c++filt | head -20
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "photo_foundation links without photo_skin and Qt Widgets"
exit "$status"
