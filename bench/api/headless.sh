# Sourced by the API benchmark scripts: starts a headless zevo of BUILD on
# loopback with a home of its own (no settings, presets or single-instance
# guard of the user's), its servers on free ports, and stops it on exit.
# Sets SCRATCH (a scratch folder, removed on exit), ZEVO_PID, PORT (HTTP API),
# TCP_PORT and BASE (http://127.0.0.1:PORT). Extra zevo options: $@.
start_headless_zevo() {
    local zevo="$BUILD/app/zevo"
    [ -x "$zevo" ] || { echo "no zevo at $zevo (build first)" >&2; exit 1; }
    SCRATCH="$(mktemp -d)"
    local log="$SCRATCH/zevo.log"
    trap 'stop_headless_zevo' EXIT
    # Ports 0: the servers take free ports. With the CPU renderer chosen (no
    # renderer message to show first), zevo's start-up status line names them:
    #   Status: API: http://127.0.0.1:<port>/api  TCP API: <port>
    HOME="$SCRATCH" XDG_CONFIG_HOME="$SCRATCH/config" XDG_DATA_HOME="$SCRATCH/data" QT_QPA_PLATFORM=offscreen \
        "$zevo" --new-instance --renderer cpu --api-bind 127.0.0.1 --api-port 0 --tcp-port 0 "$@" >"$log" 2>&1 &
    ZEVO_PID=$!
    PORT=""
    TCP_PORT=""
    for _ in $(seq 1 300); do
        PORT="$(sed -n 's|.*Status: API: http://127.0.0.1:\([0-9]*\)/api.*|\1|p' "$log" | head -n1)"
        TCP_PORT="$(sed -n 's|.*Status: API: .*TCP API: \([0-9]*\).*|\1|p' "$log" | head -n1)"
        [ -n "$PORT" ] && break
        kill -0 "$ZEVO_PID" 2>/dev/null || { cat "$log" >&2; echo "zevo exited" >&2; exit 1; }
        sleep 0.1
    done
    [ -n "$PORT" ] || { cat "$log" >&2; echo "zevo did not report its API port" >&2; exit 1; }
    BASE="http://127.0.0.1:$PORT"
}

stop_headless_zevo() {
    [ -n "${ZEVO_PID:-}" ] && kill "$ZEVO_PID" 2>/dev/null && wait "$ZEVO_PID" 2>/dev/null
    [ -n "${SCRATCH:-}" ] && rm -rf "$SCRATCH"
}
