#!/bin/sh
# Both programs refuse to start on a settings file with a missing or malformed key (the game
# keys, a step total of an achievement): exit status 2 and a message naming the key, before
# any save is made.
# usage: broken_settings.sh PROGRAM [ARGS...]
set -u
prog=$1
shift
args="$*"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

good_keys='script.key = Am0HDVPTDDeMW3bqQxRsOnildfjvHU1r
store.key.1 = 8X0gZLdS
store.key.2 = BpsO9XEL
store.key.3 = lq9sXBUh
store.key.4 = 4vDVPvgv
store.key.5 = NocVrdwq'

failures=0
# check NAME EXPECTED-KEY SED-EXPRESSION: the good settings with the expression applied.
check() {
    name=$1
    key=$2
    expr=$3
    mkdir -p "$work/$name/assets" "$work/$name/data"
    printf '%s\n' "$good_keys" | sed "$expr" > "$work/$name/assets/settings.ini"
    out=$("$prog" $args --assets-dir "$work/$name/assets" --data-dir "$work/$name/data" </dev/null 2>&1)
    status=$?
    if [ "$status" -ne 2 ]; then
        echo "FAIL $name: exit status $status, wanted 2: $out"
        failures=$((failures + 1))
    elif ! printf '%s' "$out" | grep -q -F "$key"; then
        echo "FAIL $name: the message does not name $key: $out"
        failures=$((failures + 1))
    elif [ -n "$(ls -A "$work/$name/data")" ]; then
        echo "FAIL $name: files were made in the data folder: $(ls -A "$work/$name/data")"
        failures=$((failures + 1))
    else
        echo "ok   $name: $out"
    fi
}

check no_script_key script.key '/^script.key/d'
check short_script_key script.key 's/^script.key = .*/script.key = abc/'
check bad_script_key script.key 's/^script.key = ..../script.key = !!!!/'
check no_store_key_3 store.key.3 '/^store.key.3/d'
check seven_char_store_key store.key.1 's/^store.key.1 = .*/store.key.1 = 1234567/'
check spaced_store_key store.key.5 's/^store.key.5 = .*/store.key.5 = ab cd ef/'
check empty_store_key store.key.2 's/^store.key.2 = .*/store.key.2 =/'
check zero_achievement_steps gameservice.steps.achievement_magician '$a gameservice.steps.achievement_magician = 0'
[ "$failures" -eq 0 ]
