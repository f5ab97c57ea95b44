#!/usr/bin/env bash
# Boots the demo game: the development server (router, report endpoint, content, game server) on the
# ports the demo's settings name, then the headless client; the client's exit status is the result.
# Usage: scripts/run-demo.sh BUILD_DIR [vesk options...]
set -euo pipefail
build=${1:?usage: run-demo.sh BUILD_DIR [vesk options...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
http_port=${HTTP_PORT:-18080}
game_port=${GAME_PORT:-18082}

"$build/tools/vesk-devserver/vesk-devserver" --root "$root/examples/demo/server/content" \
    --router "$root/examples/demo/server/router.json" --port "$http_port" --game-port "$game_port" &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null || true' EXIT

for _ in $(seq 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$http_port") 2>/dev/null; then break; fi
    if ! kill -0 $server 2>/dev/null; then echo "run-demo: the development server did not start" >&2; exit 1; fi
    sleep 0.1
done

"$build/app/vesk" --game "$build/examples/demo" "$@"
