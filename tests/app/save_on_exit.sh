#!/bin/sh
# The console saves the game when its run ends, however it ends: at the script's end (not
# only at the last save made during play), unless --no-save-on-exit, and on SIGTERM while it
# waits for the next command on standard input.
# usage: save_on_exit.sh CONSOLE
set -u
console=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# money DIR: the gold the game loads from the data folder DIR.
money() {
    printf 'get data.m_lMoney\n' | "$console" --data-dir "$1" --seed 7 2>/dev/null
}

# Gold 480 is in the save made after two seconds of play; 530 only in memory at the end.
play='set data.m_lMoney 480
advance 2.5
set data.m_lMoney 530
advance 0.5
'
for case in "save 530" "no-save 480"; do
    name=${case% *}
    want=${case#* }
    option=
    [ "$name" = no-save ] && option=--no-save-on-exit
    printf '%s' "$play" | "$console" --data-dir "$work/$name" --seed 7 $option >/dev/null 2>"$work/$name.err"
    status=$?
    got=$(money "$work/$name")
    if [ "$status" -ne 0 ]; then
        fail "$name: exit status $status: $(cat "$work/$name.err")"
    elif [ "$got" != "$want" ]; then
        fail "$name: the next run loads $got gold, wanted $want"
    else
        echo "ok   $name: the next run loads $got gold"
    fi
done

# The quit the game offers the player saves before it asks the device to end the game.
printf 'set data.m_lMoney 610\ncall BalanceController.QuitGame\n' |
    "$console" --data-dir "$work/quit" --seed 7 --no-save-on-exit >/dev/null 2>"$work/quit.err"
status=$?
got=$(money "$work/quit")
if [ "$status" -ne 0 ] || [ "$got" != 610 ]; then
    fail "quit: exit status $status, the next run loads $got gold, wanted 610: $(cat "$work/quit.err")"
else
    echo "ok   quit: the next run loads $got gold"
fi

# SIGTERM while the console is blocked reading its script from a pipe that stays open. The
# answer to `get` is read back before the signal, so the command has run by then.
mkfifo "$work/in" "$work/out"
"$console" --data-dir "$work/signal" --seed 7 <"$work/in" >"$work/out" 2>"$work/signal.err" &
pid=$!
exec 3>"$work/in"
exec 4<"$work/out"
printf 'set data.m_lMoney 770\nadvance 0.5\nget data.m_lMoney\n' >&3
read -r answer <&4
kill -TERM "$pid"
wait "$pid"
status=$?
exec 3>&- 4<&-
got=$(money "$work/signal")
if [ "$answer" != 770 ]; then
    fail "signal: the console answered '$answer' before the signal, wanted 770"
elif [ "$status" -ne 0 ]; then
    fail "signal: exit status $status, wanted 0: $(cat "$work/signal.err")"
elif ! grep -q 'stopped by a signal; the game was saved' "$work/signal.err"; then
    fail "signal: no word of the stop: $(cat "$work/signal.err")"
elif [ "$got" != 770 ]; then
    fail "signal: the next run loads $got gold, wanted 770"
else
    echo "ok   signal: exit status 0 and the next run loads $got gold"
fi

[ "$failures" -eq 0 ]
