#!/bin/sh
# End to end: a program on the demo as scripts/play.sh writes it, in a virtual X display (Xvfb) with SDL's
# x11 video driver, driven by key events that xdotool injects into its window. Each step presses keys and
# waits for the program's trace on standard error; the journeys go from the title screen into the level,
# and out through the main menu's "Quit".
program=$1
demo_tool=$2
demo_source=$3

if ! command -v xvfb-run >/dev/null || ! command -v xdotool >/dev/null; then
    echo "skipped: needs xvfb-run and xdotool (scripts/install-deps.sh installs them)"
    exit 77
fi

# Runs itself again inside a display of its own; a free server number is searched from one that differs
# between concurrent runs.
if [ -z "$VARN5_KEYS_IN_XVFB" ]; then
    exec xvfb-run -n $((100 + $$ % 500)) -a -s "-screen 0 1024x768x24 -nolisten tcp" \
        env VARN5_KEYS_IN_XVFB=1 sh "$0" "$@"
fi

export SDL_VIDEODRIVER=x11
export SDL_AUDIODRIVER=dummy
export VARN5_TRACE=1
export VARN5_REGISTRY=registry.reg
# At quit the loaded scene stays in memory for the process to drop (see ProgramSmoke.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
pid=
cleanup() {
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

fails() {
    echo "$program: $1"
    cat stderr.txt
    exit 1
}

# Waits (at most 20 seconds) until standard error shows the text.
waits_for() {
    polls=0
    while ! grep -q "$1" stderr.txt; do
        kill -0 "$pid" 2>/dev/null || fails "ended before \"$1\""
        [ "$polls" -lt 100 ] || fails "no \"$1\" after 20 seconds"
        sleep 0.2
        polls=$((polls + 1))
    done
}

# Presses each key in turn (X key names), held for a few frames and then released for as long.
presses() {
    for key in "$@"; do
        xdotool keydown "$key"
        sleep 0.3
        xdotool keyup "$key"
        sleep 0.3
    done
}

# Starts the program in the demo's folder and waits for its window, which then takes the focus. SDL can
# replace the first window it maps while it sets up the renderer, so a window gone before it took the focus
# is searched for again.
starts() {
    "$program" 2>stderr.txt &
    pid=$!
    tries=0
    while true; do
        window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
        [ -n "$window" ] || fails "showed no window"
        xdotool windowfocus --sync "$window" 2>>xdotool.txt && return
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || { cat xdotool.txt; fails "its window took no focus"; }
        sleep 0.5
    done
}

# From the title screen (scene 0) through the start menu to the main menu (scene 1): "New game" once the
# title's half-second intro is over, then the difficulty ("Normal" below the first line) once the start
# screen's leaving animation has brought it up.
enters_the_main_menu() {
    waits_for "CSceneController: scene 0 active"
    sleep 2.5
    presses Return
    sleep 2.5
    presses Down Return
    waits_for "CSceneController: scene 1 active"
    sleep 1
}

"$demo_tool" "$demo_source" "$work/demo" >/dev/null || exit 1
cd "$work/demo" || exit 1

# The main menu's "New game" plays the movie (scene 2), which goes on to the level (scene 3) by itself; the
# program runs on until SIGTERM and then ends with code 0.
starts
enters_the_main_menu
presses Return
waits_for "CSceneController: scene 2 active"
waits_for "CSceneController: scene 3 active"
# The clip played through: its 45 frames, one an update, with no failure traced.
grep -q "CMovieStreamer::StartStream(...)" stderr.txt || fails "started no movie"
! grep -q "CMovieStreamer::StartStream: \|the movie ends" stderr.txt || fails "could not play the movie"
[ "$(grep -c "CMovieStreamer::Update()" stderr.txt)" -ge 45 ] || fails "ended the movie early"
kill -TERM "$pid"
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fails "exited with code $code after SIGTERM"

# "Quit", the main menu's last line, ends the program by itself with code 0.
starts
enters_the_main_menu
presses Down Down Down Down Return
polls=0
while kill -0 "$pid" 2>/dev/null; do
    [ "$polls" -lt 100 ] || fails "still runs 20 seconds after \"Quit\""
    sleep 0.2
    polls=$((polls + 1))
done
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fails "quit from the main menu with code $code"
