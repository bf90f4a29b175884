#!/bin/sh
# The menu's export and import through the file chooser, driven from the console on a home
# folder of its own: the chooser opens in the home folder, walks into a sub-folder by its
# entry, refuses a dot name, writes the game there, opens there again for the import, refuses
# a file that is no record with its notice, and reads the game back after the load question.
set -u
console=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$(cd "$work" && pwd -P)/home
mkdir -p "$home/backups" "$home/.cache"
printf 'KTRv1:<GameSaveData:1' >"$home/backups/broken.ktr"
printf 'notes' >"$home/backups/notes.txt"
cat >"$work/script.txt" <<SCRIPT
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnOpeningNext
click btnTutorialNext
click btnTutorialNext
set data.m_iDay 321
set data.m_lMoney 54321
click btnMenu
click btnMenuExport
expect FileChooser.m_bOpen == true
expect FileChooser.Mode == "export"
frames 1
expect FileChooser.m_strFolder == "$home"
expect FileChooser.Entries == "backups/"
expect FileChooser.FileName == "hoardspire-day321.ktr"
call FileChooser.Pick backups
frames 1
expect FileChooser.Entries == "broken.ktr"
call FileChooser.TypeName .sneaky
click btnFileChooserOK
expect FileChooser.Notice == "A file name cannot start with a dot."
call FileChooser.TypeName keep
click btnFileChooserOK
frames 1
expect FileChooser.m_bOpen == false
expect PopupController.m_eCurrentPopup == 9
expect PopupController.m_PopupOkText.text == "The game was exported to keep.ktr."
click btnPopupOk
set data.m_iDay 5
set data.m_lMoney 7
click btnMenuImport
expect FileChooser.Mode == "import"
frames 1
expect FileChooser.m_strFolder == "$home/backups"
expect FileChooser.Entries == "broken.ktr keep.ktr"
call FileChooser.Pick broken.ktr
click btnFileChooserOK
frames 1
expect PopupController.m_eCurrentPopup == 9
expect PopupController.m_PopupOkText.text == "broken.ktr is not a game record."
click btnPopupOk
expect FileChooser.m_bOpen == true
expect data.m_iDay == 5
frames 1
call FileChooser.Pick keep.ktr
click btnFileChooserOK
frames 1
expect FileChooser.m_bOpen == false
expect PopupController.m_eCurrentPopup == 3
expect GooglePlayController.HasLoadWaiting == true
expect data.m_iDay == 5
click btnPopupYNBigOk
expect PopupController.m_eCurrentPopup == 9
expect PopupController.m_PopupOkText.text == "The game was imported from keep.ktr."
click btnPopupOk
expect data.m_iDay == 321
expect data.m_lMoney == 54321
SCRIPT
if ! env HOME="$home" XDG_DOCUMENTS_DIR= LC_ALL=C LC_MESSAGES=C LANG=C \
    "$console" --data-dir "$work/data" --seed 7 "$work/script.txt" >"$work/out.txt" 2>"$work/err.txt"; then
    echo "FAIL the file chooser: $(tail -n 5 "$work/err.txt") $(tail -n 3 "$work/out.txt")"
    exit 1
fi
[ -f "$home/backups/keep.ktr" ] || { echo "FAIL no keep.ktr in the chosen folder"; exit 1; }
ls -A "$home/backups" | grep -q '\.part$' && { echo "FAIL a temporary file was left"; exit 1; }
echo "ok   export and import through the file chooser"
