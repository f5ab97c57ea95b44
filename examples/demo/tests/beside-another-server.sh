#!/usr/bin/env bash
# Runs the demo while a decoy development server holds the ports written in the demo's settings
# (or fails to, when something else already does): the run must reach its own server. The decoy's
# router answers with a code the update check does not know, so reaching it would show.
set -euo pipefail
root=${1:?usage: beside-another-server.sh SOURCE_DIR BUILD_DIR [vesk options...]}
build=${2:?usage: beside-another-server.sh SOURCE_DIR BUILD_DIR [vesk options...]}
shift 2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vesk-decoy.XXXXXX")
mkdir "$scratch/content"
echo '{"code": 999, "UpdateList": []}' > "$scratch/router.json"
"$build/tools/vesk-devserver/vesk-devserver" --root "$scratch/content" --router "$scratch/router.json" \
    --port 18080 --game-port 18082 > "$scratch/decoy.log" 2>&1 &
decoy=$!
trap 'kill $decoy 2>/dev/null || true; wait $decoy 2>/dev/null || true; rm -rf "$scratch"' EXIT
# Up, or gone because something else holds a port: either way the ports are taken.
for _ in $(seq 300); do
    if grep -q '^vesk-devserver: content ' "$scratch/decoy.log" || ! kill -0 $decoy 2>/dev/null; then break; fi
    sleep 0.1
done
"$root/scripts/run-demo.sh" "$build" "$@"
