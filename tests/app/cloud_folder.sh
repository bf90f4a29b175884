#!/bin/sh
# A cloud slot written by one data folder is read by another that shares the cloud folder
# (--cloud-dir), the default cloud folder lives in the data folder, and a cloud folder that is
# not there answers NetworkError with one line naming it.
# usage: cloud_folder.sh CONSOLE
set -u
console=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL $*"
    failures=$((failures + 1))
}

# run DATA CLOUD COMMANDS: the console's answers after signing in.
run() {
    printf 'frames 1\ncall GameServices.SignIn\nframes 1\n%s' "$3" |
        "$console" --data-dir "$1" ${2:+--cloud-dir "$2"} --seed 7 --no-save-on-exit 2>"$work/err"
}

mkdir "$work/shared"
got=$(run "$work/first" "$work/shared" 'call GameServices.WriteSlot HoardspireGameSave KTRv1:first-machine:1000
frames 2
get GameServices.SlotStatus
')
[ "$got" = Ok ] || fail "write: $got $(cat "$work/err")"
[ -f "$work/shared/HoardspireGameSave" ] || fail "no slot file in the shared cloud folder"

got=$(run "$work/second" "$work/shared" 'call GameServices.ReadSlot HoardspireGameSave
frames 2
get GameServices.SlotStatus
get GameServices.SlotText
')
want='Ok
KTRv1:first-machine:1000'
[ "$got" = "$want" ] || fail "read on the second data folder: $got $(cat "$work/err")"

got=$(run "$work/third" "" 'call GameServices.WriteSlot HoardspireCouponSave KTRv1:coupons:5
frames 2
get GameServices.SlotStatus
')
[ "$got" = Ok ] || fail "write to the default cloud folder: $got"
[ -f "$work/third/cloud/HoardspireCouponSave" ] || fail "the default cloud folder is not <data folder>/cloud"

got=$(run "$work/fourth" "$work/nowhere" 'call GameServices.ReadSlot HoardspireGameSave
frames 2
get GameServices.SlotStatus
')
[ "$got" = NetworkError ] || fail "a missing cloud folder: $got"
lines=$(grep -c "$work/nowhere" "$work/err")
[ "$lines" = 1 ] || fail "a missing cloud folder: $lines log lines name it: $(cat "$work/err")"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "1 passed, 0 failed"
