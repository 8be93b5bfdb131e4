#!/usr/bin/env bash
# Builds photolumigrid, stages it in build/stage and starts it: on the desktop when there is a
# display, else under a virtual X server. The stand-in account service runs on loopback beside
# it, with a demo account whose password is printed, and the stand-in album service beside that,
# sharing its accounts and TLS folder; both stop when the program ends. The program starts the
# stand-in cloud client itself, set up here to use that album service; it is ended with the
# program too.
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
tls=$(cd "$build/peers/accountservice/tls" && pwd)
python3 - "$stage" "$project_version" "$tls/ca.pem" <<'PY'
import configparser, os, sys
root, version, account_ca = sys.argv[1], sys.argv[2], sys.argv[3]
config_home = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
path = os.path.join(config_home, "talmere", "Vedevu.ini")
os.makedirs(os.path.dirname(path), exist_ok=True)
ini = configparser.RawConfigParser(strict=False, interpolation=None, delimiters=("=",))
ini.optionxform = str
ini.read(path, encoding="utf-8")
if not ini.has_section("6.0"):
    ini.add_section("6.0")
wanted = {"Common\\InstallRoot": root, "Common\\Version": version,
          "Common\\AccountCaFile": account_ca, "Common\\CloudCaFile": account_ca,
          "Common\\PluginRepository": os.path.join(root, "repository")}
if any(ini.get("6.0", key, fallback=None) != value for key, value in wanted.items()):
    for key, value in wanted.items():
        ini.set("6.0", key, value)
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        ini.write(out, space_around_delimiters=False)
    os.replace(path + ".tmp", path)
PY

# The account service: its accounts stay in the build folder between runs.
service_dir="$build/accountservice"
mkdir -p "$service_dir"
commands="$service_dir/commands"
rm -f "$commands"
mkfifo "$commands"
"$build/peers/accountservice/accountservice" --db "$service_dir/accounts.db" \
    --cert "$tls/server.pem" --key "$tls/server.key" <"$commands" >"$service_dir/service.log" &
service=$!
exec 3>"$commands"

# The port a service printed once it listens.
listening_port() {
    local found=""
    for _ in $(seq 50); do
        found=$(sed -n 's/^listening //p' "$1")
        [ -n "$found" ] && break
        sleep 0.1
    done
    echo "$found"
}
trap 'echo quit >&3; wait "$service" 2>/dev/null; rm -f "$commands"' EXIT
port=$(listening_port "$service_dir/service.log")
[ -n "$port" ] || { echo "The account service did not start" >&2; exit 1; }

# The album service reads the accounts file the account service has made; its albums and
# pictures stay in the build folder.
mkdir -p "$build/albumservice"
# Absolute: the cloud client reads the peer key from wherever the program starts it.
album_dir=$(cd "$build/albumservice" && pwd)
album_commands="$album_dir/commands"
rm -f "$album_commands"
mkfifo "$album_commands"
"$build/peers/albumservice/albumservice" --accounts "$service_dir/accounts.db" \
    --data "$album_dir/data" --cert "$tls/server.pem" --key "$tls/server.key" \
    --peer-key "$album_dir/peer.key" <"$album_commands" >"$album_dir/service.log" &
album=$!
exec 4>"$album_commands"
# The cloud client outlives the program that started it; its lock names its process.
runtime=${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -un)}
client_lock="$runtime/__#_SORREL_MUTEX_KEY_#__.lock"
stop_client() {
    local pid
    pid=$(head -n 1 "$client_lock" 2>/dev/null || true)
    if [ -n "$pid" ] && [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$stage/corebin/sorrelclient")" ]; then
        kill "$pid" 2>/dev/null || true
    fi
}
trap 'stop_client; echo quit >&4; echo quit >&3; wait "$album" "$service" 2>/dev/null
      rm -f "$commands" "$album_commands"' EXIT

album_port=$(listening_port "$album_dir/service.log")
[ -n "$album_port" ] || { echo "The album service did not start" >&2; exit 1; }
password=$(openssl rand -hex 8)
# The suite's user ids are numbers, by which the album service knows the user too: the consent
# it records is the program's for that id.
echo "adduser 1000 $password 0 Demo User" >&3
echo "Account service on https://127.0.0.1:$port: sign in as 1000 / $password"
python3 - "$stage/corebin/domains.json" "https://127.0.0.1:$port" \
    "https://127.0.0.1:$album_port" <<'PY'
import json, os, sys
path, url, album_url = sys.argv[1], sys.argv[2], sys.argv[3]
try:
    with open(path, encoding="utf-8") as f:
        domains = json.load(f)
except (OSError, ValueError):
    domains = {}
domains["account"] = url
domains["vaf"] = album_url
# The account panel's page is the account service's own.
domains["personallocal"] = url
# Help, feedback and the policy pages (the cloud album agreement) open pages of the loopback
# service, so that each shows where it goes.
for key in ("get", "tessaly_link", "privacy"):
    if not domains.get(key):
        domains[key] = url
with open(path + ".tmp", "w", encoding="utf-8") as out:
    json.dump(domains, out)
os.replace(path + ".tmp", path)
PY

# The cloud client's configuration: the album service, the CA its certificate comes from and the
# file with the key of its peer path (the service writes it anew at each start, mode 0600).
python3 - "https://127.0.0.1:$album_port" "$tls/ca.pem" "$album_dir/peer.key" <<'PY'
import json, os, sys
config_home = os.environ.get("XDG_CONFIG_HOME") or os.path.join(os.path.expanduser("~"), ".config")
path = os.path.join(config_home, "talmere", "sorrelclient.json")
os.makedirs(os.path.dirname(path), exist_ok=True)
fd = os.open(path + ".tmp", os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
with os.fdopen(fd, "w", encoding="utf-8") as out:
    json.dump({"albumService": sys.argv[1], "caFile": sys.argv[2], "peerKeyFile": sys.argv[3]},
              out)
os.chmod(path + ".tmp", 0o600)
os.replace(path + ".tmp", path)
PY

# All pictures on the computer come from plocate's index once its daily timer has made one (the
# search engine's settings may name another "database"); until then the home folder is walked.
if [ -e /var/lib/plocate/plocate.db ]; then
    echo "All pictures: from the file index /var/lib/plocate/plocate.db"
else
    echo "All pictures: no file index yet (sudo updatedb makes one), the home folder is walked"
fi

# The program takes pictures only: a folder starts it on the folder's first picture, which shows
# the whole folder.
args=()
if [ $# -gt 0 ]; then
    if [ -d "$1" ]; then
        first=$(bash scripts/first-picture.sh "$1")
        [ -n "$first" ] || { echo "No picture in $1" >&2; exit 1; }
        args+=("$first")
    else
        args+=("$1")
    fi
fi

# The web engine's sandbox refuses to run as root; for any other user it stays on.
if [ "$(id -u)" -eq 0 ]; then
    export QTWEBENGINE_DISABLE_SANDBOX=1
fi

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$program" "${args[@]}"
else
    echo "No display: running under Xvfb" >&2
    xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "${args[@]}"
fi
