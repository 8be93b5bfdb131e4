#!/usr/bin/env bash
# The include-cycle check must catch a cycle: a tree of three sub-folders where the lowest
# includes the highest fails, and the same tree without that include passes.
# Usage: check-include-cycles-planted.sh <check-include-cycles.py>
set -euo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/browser/pictures" "$work/browser/grid" "$work/browser/view"
echo '#include "browser/pictures/PictureEntry.h"' >"$work/browser/grid/Grid.h"
echo '#include "browser/grid/Grid.h"' >"$work/browser/view/View.cpp"
echo '#pragma once' >"$work/browser/pictures/PictureEntry.h"
python3 "$check" "$work" browser
echo '#include "browser/view/View.h"' >>"$work/browser/pictures/PictureEntry.h"
if output=$(python3 "$check" "$work" browser); then
    echo "a planted cycle passed the check"
    exit 1
fi
echo "$output"
grep -q "grid, pictures, view" <<<"$output"
grep -q "pictures -> view (browser/pictures/PictureEntry.h)" <<<"$output"
