#!/usr/bin/env bash
# Runs a command on a private virtual X display (Xvfb; OpenGL by Mesa's software renderer). The server
# picks a free display number itself, so parallel runs never collide, and does not reset between
# clients (a reset refuses the next test's connection for a moment).
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -f "$fifo"' EXIT
read -r display <"$fifo"
status=0
DISPLAY=":$display" "$@" || status=$?
exit "$status"
