#!/usr/bin/env bash
# Boots a game folder (the demo by default) beside the development server (router, report endpoint,
# content, game server) on free ports, then the headless client; the client's exit status is the result.
#
# Usage: scripts/run-demo.sh BUILD_DIR [vesk options...]
#   GAME=DIR        the game folder (default BUILD_DIR/examples/demo)
#   SERVER_ROOT=DIR the content the server offers, ROUTER=FILE its router reply (default: the demo's)
#   NO_SERVER=1     no server: the client's addresses point at a port nothing can listen on
#
# The server takes ports the system hands out; the client learns them through its settings: the game
# folder is copied to a scratch folder whose Resources/syscfg.txt has every http://127.0.0.1:PORT/
# address and the "GamePort" setting rewritten. Another server on any port does not get in the way.
set -euo pipefail
build=${1:?usage: run-demo.sh BUILD_DIR [vesk options...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
game=${GAME:-$build/examples/demo}
server_root=${SERVER_ROOT:-$root/examples/demo/server/content}
router=${ROUTER:-$root/examples/demo/server/router.json}
[ -f "$game/Resources/syscfg.txt" ] || { echo "run-demo: $game has no Resources/syscfg.txt" >&2; exit 1; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vesk-demo.XXXXXX")
server=""
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

if [ "${NO_SERVER:-}" = 1 ]; then
    http_port=0
    game_port=0
else
    "$build/tools/vesk-devserver/vesk-devserver" --root "$server_root" --router "$router" --port 0 \
        --game-port 0 > "$scratch/server.log" 2>&1 &
    server=$!
    # The server prints its addresses once it listens.
    for _ in $(seq 300); do
        if grep -q '^vesk-devserver: content ' "$scratch/server.log"; then break; fi
        if ! kill -0 "$server" 2>/dev/null; then
            echo "run-demo: the development server did not start:" >&2
            cat "$scratch/server.log" >&2
            exit 1
        fi
        sleep 0.1
    done
    http_port=$(sed -n 's|^vesk-devserver: router  http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$scratch/server.log")
    game_port=$(sed -n 's|^vesk-devserver: game    wss\{0,1\}://127.0.0.1:\([0-9]*\)/.*|\1|p' "$scratch/server.log")
    if [ -z "$http_port" ] || [ -z "$game_port" ]; then
        echo "run-demo: the development server did not name its ports:" >&2
        cat "$scratch/server.log" >&2
        exit 1
    fi
    echo "run-demo: development server on 127.0.0.1:$http_port, game server on 127.0.0.1:$game_port"
fi

copy="$scratch/$(basename "$game")"
cp -R "$game" "$copy"
sed -i -e "s|http://127\.0\.0\.1:[0-9]*/|http://127.0.0.1:$http_port/|g" \
    -e "s|\"GamePort\": *\"[0-9]*\"|\"GamePort\": \"$game_port\"|" "$copy/Resources/syscfg.txt"

status=0
"$build/app/vesk" --game "$copy" "$@" || status=$?
exit $status
