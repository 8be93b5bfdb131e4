#!/usr/bin/env bash
# Builds photolumigrid, stages it in build/stage and starts it: on the desktop when there is a
# display, else under a virtual X server.
#   scripts/run.sh [folder-or-picture]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
build=${PHOTO_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-RelWithDebInfo} >/dev/null
cmake --build "$build" --parallel "$(nproc)"

stage=$(cd "$build/stage" && pwd)
program="$stage/corebin/photolumigrid"
project_version=$(sed -n 's/^project(photolumigrid VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The suite's install values for the staging tree, as an install step would write them.
python3 - "$stage" "$project_version" <<'PY'
import configparser, os, sys
root, version = sys.argv[1], sys.argv[2]
config_home = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
path = os.path.join(config_home, "talmere", "Vedevu.ini")
os.makedirs(os.path.dirname(path), exist_ok=True)
ini = configparser.RawConfigParser(strict=False, interpolation=None, delimiters=("=",))
ini.optionxform = str
ini.read(path, encoding="utf-8")
if not ini.has_section("6.0"):
    ini.add_section("6.0")
wanted = {"Common\\InstallRoot": root, "Common\\Version": version}
if any(ini.get("6.0", key, fallback=None) != value for key, value in wanted.items()):
    for key, value in wanted.items():
        ini.set("6.0", key, value)
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        ini.write(out, space_around_delimiters=False)
    os.replace(path + ".tmp", path)
PY

args=()
[ $# -gt 0 ] && args+=("$1")

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "${args[@]}"
fi
echo "No display: running under Xvfb" >&2
exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "${args[@]}"
