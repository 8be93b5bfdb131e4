#!/usr/bin/env bash
# Runs one test executable headless, with a private HOME and XDG folders that vanish afterwards,
# so a test never reads or writes the user's real files.
set -u
root=$(mktemp -d "${TMPDIR:-/tmp}/photo-test.XXXXXX")
export HOME=$root/home
export XDG_CONFIG_HOME=$root/config
export XDG_DATA_HOME=$root/data
export XDG_CACHE_HOME=$root/cache
export XDG_STATE_HOME=$root/state
export XDG_RUNTIME_DIR=$root/runtime
export XDG_CONFIG_DIRS=$root/etc-xdg
export QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_STATE_HOME" \
         "$XDG_RUNTIME_DIR" "$XDG_CONFIG_DIRS"
chmod 700 "$XDG_RUNTIME_DIR"
"$@"
rc=$?
rm -rf "$root"
exit $rc
