#!/usr/bin/env bash
# scripts/run under a Ctrl-C: the app's last upload still reaches the stand-ins, which end after it.
# The settings it writes carry the key that the stand-in relay accepts.
#   run_stop_order_test.sh STAND_INS_BINARY
set -euo pipefail

stand_ins_binary=${1:?usage: run_stop_order_test.sh STAND_INS_BINARY}
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A build folder whose app, once interrupted, makes one request to the backend of its settings.
mkdir -p "$work/build/stand_ins" "$work/build/app"
ln -s "$(realpath "$stand_ins_binary")" "$work/build/stand_ins/mooble-stand-ins"
cat >"$work/build/app/mooble" <<'APP'
#!/usr/bin/env bash
settings="$XDG_CONFIG_HOME/mooble/settings.json"
port=$(sed -n 's|.*"backendUrl"[^"]*"http://127\.0\.0\.1:\([0-9]\+\)/.*|\1|p' "$settings")
upload() {
    # Long enough for stand-ins that got the Ctrl-C too to have gone.
    sleep 0.3
    if exec 3<>"/dev/tcp/127.0.0.1/$port"; then
        printf 'GET /api/v1/Users/register HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n' >&3
        head -n1 <&3 | tr -d '\r' >>"$EVENTS"
    else
        echo "backend unreachable" >>"$EVENTS"
    fi
    exit 0
}
trap upload INT
key=$(sed -n 's|.*"relayApiKey"[^"]*"\([^"]*\)".*|\1|p' "$settings")
if exec 4<>"/dev/tcp/127.0.0.1/$port"; then
    printf 'POST /relay/gpt-assistant HTTP/1.1\r\nHost: x\r\nx-api-key: %s\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}' "$key" >&4
    echo "relay $(head -n1 <&4 | tr -d '\r')" >>"$EVENTS"
    exec 4<&-
fi
echo "app started" >>"$EVENTS"
while :; do sleep 0.02; done
APP
chmod +x "$work/build/app/mooble"

export EVENTS="$work/events" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config"
: >"$EVENTS"
# With job control, the run gets a process group of its own, standing for the terminal's
# foreground group, and does not start with Ctrl-C ignored.
set -m
"$source_dir/scripts/run" "$work/build" >"$work/run.log" 2>&1 &
run=$!
set +m
for _ in $(seq 200); do
    grep -q "app started" "$EVENTS" && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.02
done
if ! grep -q "app started" "$EVENTS"; then
    cat "$work/run.log" >&2
    echo "FAIL: the app did not start" >&2
    exit 1
fi
kill -INT -- "-$run"
status=0
wait "$run" || status=$?

expected="HTTP/1.1 200 OK"
if ! grep -qx "relay $expected" "$EVENTS"; then
    echo "FAIL: the relay did not accept the key of the settings: $(grep '^relay' "$EVENTS")" >&2
    exit 1
fi
if [[ "$(tail -n1 "$EVENTS")" != "$expected" ]]; then
    echo "FAIL: the app's last request got '$(tail -n1 "$EVENTS")', not '$expected'" >&2
    exit 1
fi
if pgrep -f -- "--data-dir $work/data" >/dev/null; then
    echo "FAIL: the stand-ins outlived scripts/run" >&2
    exit 1
fi
echo "PASS (scripts/run exited $status)"
