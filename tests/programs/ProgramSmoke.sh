#!/bin/sh
# Runs a program headless in fresh folders:
# - with no data archive it reports the missing archive and ends by itself with code 1;
# - with a minimal installation (settings, language files, an archive holding an empty root scope) it runs
#   until SIGTERM and then ends with code 0;
# - without the settings file it says so on standard error and runs on its defaults;
# - on the demo it enters the first scene (its scene controller traces it), runs until SIGTERM and then ends
#   with code 0.
program=$1
archive_tool=$2
demo_tool=$3
demo_source=$4
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
# At quit the loaded scene stays in memory for the process to drop, as do the video and audio drivers'
# own allocations; leaks are checked by the in-process engine tests instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Waits (at most 20 seconds) until the program started as $pid catches SIGTERM, as it does once its
# window system is up: a SIGTERM before that would end it with the signal's code however it ends normally.
waits_for_its_quit_handler() {
    polls=0
    while [ "$polls" -lt 200 ]; do
        caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
        if [ -n "$caught" ] && [ $((0x$caught & 0x4000)) -ne 0 ]; then
            return
        fi
        sleep 0.1
        polls=$((polls + 1))
    done
}

# Runs the program in the current folder for a second after it is up and, when a text is given, until its
# standard error shows that text (at most 20 seconds more); it must still run, then end with code 0 on
# SIGTERM.
runs_until_terminated() {
    VARN5_REGISTRY=registry.reg "$program" 2>stderr.txt &
    pid=$!
    waits_for_its_quit_handler
    sleep 1
    if [ -n "$2" ]; then
        polls=0
        while ! grep -q "$2" stderr.txt && [ "$polls" -lt 100 ]; do
            sleep 0.2
            polls=$((polls + 1))
        done
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "$program $1 ended by itself with code $?:"
        cat stderr.txt
        exit 1
    fi
    kill -TERM "$pid"
    wait "$pid"
    code=$?
    if [ "$code" -ne 0 ]; then
        echo "$program $1 exited with code $code"
        exit 1
    fi
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/empty"
(cd "$work/empty" && timeout 20 "$program" >/dev/null 2>&1)
code=$?
if [ "$code" -ne 1 ]; then
    echo "$program without an archive exited with code $code, expected 1"
    exit 1
fi

mkdir "$work/game"
cd "$work/game" || exit 1
cat >registry.reg <<'REG'
REGEDIT4

[HKEY_LOCAL_MACHINE\Software\OLM\604]
"Video_Width"=dword:00000280
"Video_Height"=dword:000001e0
"Video_Depth"=dword:00000010
"Video_Windowed"=dword:00000001
"Input_GUIDCount"=dword:00000001
"Input_GUID1"="{6F1D2B61-D5A0-11CF-BFC7-444553540000}"
"Input_GUID1Type"=dword:00000000
REG
printf 'Error\nThe display could not be set up.\nRError.txt\n' >Render.lan
printf 'Error\nThe input devices could not be set up.\n' >input.lan
printf 'Error\nThe sound could not be set up.\n' >sound.lan
printf 'stream\nscope 1\nend\n' >archive.txt
"$archive_tool" archive.txt Varn5.cd || exit 1

runs_until_terminated "with a minimal installation"

# Without a settings file the program says so and runs on its defaults.
rm registry.reg
VARN5_REGISTRY=registry.reg "$program" 2>stderr.txt &
pid=$!
waits_for_its_quit_handler
sleep 1
if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"
    echo "$program without settings ended by itself with code $?:"
    cat stderr.txt
    exit 1
fi
kill -TERM "$pid"
wait "$pid"
if ! grep -q "registry.reg not found; the default settings are used" stderr.txt; then
    echo "$program without settings did not say so:"
    cat stderr.txt
    exit 1
fi

# The demo as scripts/play.sh writes it.
"$demo_tool" "$demo_source" "$work/demo" >/dev/null || exit 1
cd "$work/demo" || exit 1
export VARN5_TRACE=1
runs_until_terminated "on the demo" "CSceneController: scene 0 active"
if ! grep -q "CSceneController: scene 0 active" stderr.txt; then
    echo "$program on the demo entered no scene:"
    cat stderr.txt
    exit 1
fi
