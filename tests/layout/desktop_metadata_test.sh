#!/usr/bin/env bash
# The AppStream metainfo validates and lists the MIME types the desktop entry opens; the entry
# names the window class and app id the program uses.
set -euo pipefail
src=$1
metainfo=$src/packaging/org.ostrel.Kumirona.metainfo.xml
desktop=$src/data/kumirona.desktop
fail() { echo "desktop metadata test: $*" >&2; exit 1; }

entry_types=$(grep '^MimeType=' "$desktop" | cut -d= -f2 | tr ';' '\n' | grep . | sort)
info_types=$(grep -oE '<mediatype>[^<]+' "$metainfo" | sed 's/<mediatype>//' | sort)
[ "$entry_types" = "$info_types" ] || fail "the metainfo's MIME types differ from the desktop entry's: $(diff <(echo "$entry_types") <(echo "$info_types") || true)"
for key in Keywords Comment 'Comment\[ja\]' StartupNotify 'StartupWMClass=Kumirona' Actions; do
  grep -q "^$key" "$desktop" || fail "the desktop entry has no $key"
done
grep -q 'setDesktopFileName(QStringLiteral("org.ostrel.Kumirona"))' "$src/app/main.cpp" || fail "the program does not give its app id"
grep -q '<launchable type="desktop-id">org.ostrel.Kumirona.desktop</launchable>' "$metainfo" || fail "no launchable"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed: metainfo not validated"; exit 77; }
appstreamcli validate --no-net --explain "$metainfo" || fail "appstreamcli validate"
echo "metainfo and desktop entry agree"
