#!/bin/sh
# The cloud from the console, end to end on the desktop's game services: one player signs in
# and saves to a cloud folder; a second data folder sharing that cloud folder loads the game
# (after the question that shows both games), redeems a coupon once, and neither it nor the
# first folder can redeem it again.
set -u
console=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/cloud"
status=0
run() { # data folder, script text
    printf '%s\n' "$2" >"$work/script.txt"
    if ! "$console" --data-dir "$work/$1" --cloud-dir "$work/cloud" --online --seed 7 "$work/script.txt" \
        >"$work/out.txt" 2>"$work/err.txt"; then
        echo "FAIL $3: $(tail -n 5 "$work/err.txt")"
        status=1
    else
        echo "ok   $3"
    fi
}
run a "frames 2
expect GooglePlayController.IsAuthenticated == true
set data.m_lMoney 4242
call GooglePlayController.SaveGame
frames 3
expect PopupController.m_eCurrentPopup == 9" "save: signed in, the game is in the cloud folder"
[ -s "$work/cloud/HoardspireGameSave" ] || { echo "FAIL save: no slot file"; status=1; }
run b "frames 2
expect data.m_lMoney == 200
call GooglePlayController.LoadGame
frames 3
expect PopupController.m_eCurrentPopup == 3
expect GooglePlayController.HasLoadWaiting == true
call GooglePlayController.ConfirmLoad
frames 2
expect data.m_lMoney == 4242" "load: a fresh data folder takes the cloud game after the question"
run b "frames 2
expect data.m_iStones == 20
call GooglePlayController.UseCoupon 6qhk2
frames 5
expect PopupController.m_eCurrentPopup == 12
expect data.m_iStones == 50
call PopupController.ClosePopup false
call GooglePlayController.UseCoupon 6qhk2
frames 5
expect PopupController.m_eCurrentPopup == 13
expect data.m_iStones == 50" "coupon: redeemed once, refused the second time"
run a "frames 2
call GooglePlayController.UseCoupon 6qhk2
frames 5
expect PopupController.m_eCurrentPopup == 13" "coupon: the other machine sharing the folder cannot redeem it again"
exit $status
