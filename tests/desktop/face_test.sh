#!/usr/bin/env bash
# What the X server shows of the face, which the applet puts there itself: a change from
# outside shows, and what it leaves on screen is what a whole repaint from the applet's picture
# shows, after another window covered the face and went. At twice the size each pixel of the
# picture is a block of two by two.
set -euo pipefail

applet=$1
source "$(dirname "$0")/common.sh"
start_x_server
start_window_manager
start_sound_server
pactl set-sink-volume null 30%

# The face as the screen shows it, as a file of its pixels.
face() { import -window root -crop "${2}x${3}+$left+$top" -depth 8 "$work/$1.ppm"; }
same() { cmp -s "$work/$1.ppm" "$work/$2.ppm"; }
# Covers the face with another window, then takes that away: X asks the applet to paint it all.
cover_and_uncover() {
    xmessage -geometry "400x400+$((left - 20))+$((top - 20))" cover &
    local cover=$!
    wait_for xdotool search --onlyvisible --name '^xmessage$' || fail "the cover did not show"
    face covered "$1" "$2"
    kill "$cover"
    wait "$cover" 2>/dev/null || true
    wait_for_seconds 5 test -z "$(xdotool search --onlyvisible --name '^xmessage$')" ||
        fail "the cover did not go"
    sleep 0.3
}

start_applet --registry "$work/face.reg"
sleep 0.5
face before 80 134
pactl set-sink-volume null 70%
wait_for_seconds 5 bash -c "import -window root -crop 80x134+$left+$top -depth 8 '$work/changed.ppm' &&
    ! cmp -s '$work/before.ppm' '$work/changed.ppm'" || fail "the face did not show the change"
sleep 0.3
face changed 80 134
check
cover_and_uncover 80 134
! same changed covered || fail "the cover did not cover the face"
face repainted 80 134
same changed repainted || fail "after a cover the face is not what the change left on screen"
check
kill -TERM "$applet_pid"
wait "$applet_pid" || fail "the applet did not end cleanly"

# At twice the size, the same two changes: the second leaves the same picture, each pixel a
# block of two by two.
sampled_is() {
    import -window root -crop "160x268+$left+$top" -depth 8 "$work/large.ppm" &&
        convert "$work/large.ppm" -sample 50% "$work/sampled.ppm" && same "$1" sampled
}
QT_SCALE_FACTOR=2 start_applet --registry "$work/face.reg"
pactl set-sink-volume null 30%
sleep 0.5
pactl set-sink-volume null 70%
wait_for_seconds 5 sampled_is changed || fail "at twice the size the face is not the same picture"
convert "$work/large.ppm" -scale 50% "$work/averaged.ppm"
same sampled averaged || fail "at twice the size a pixel is not a block of two by two"
check
cover_and_uncover 160 268
face large-repainted 160 268
same large large-repainted || fail "after a cover the large face is not what it was"
check
passed face
