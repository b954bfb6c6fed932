#!/bin/sh
# Starts the program headless, lets it run for a second, then asks it to end with SIGTERM.
# Passes when it is still running after the second and exits with code 0.
program=$1
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

"$program" &
pid=$!
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "$program ended by itself with code $?"
    exit 1
fi
kill -TERM "$pid"
wait "$pid"
code=$?
if [ "$code" -ne 0 ]; then
    echo "$program exited with code $code"
    exit 1
fi
