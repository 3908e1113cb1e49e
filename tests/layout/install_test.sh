#!/usr/bin/env bash
# Installs the build into a temporary prefix, then checks that the installed files are in place,
# that the installed command line finds the installed data, and that the installed program starts.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
desktop=share/applications/org.ostrel.Kumirona.desktop
for f in bin/kumirona-cli share/kumirona/index.html share/kumirona/icons/kumirona.svg \
         $desktop share/icons/hicolor/scalable/apps/kumirona.svg share/icons/hicolor/16x16/apps/kumirona.png \
         share/icons/hicolor/256x256/apps/kumirona.png share/metainfo/org.ostrel.Kumirona.metainfo.xml \
         share/man/man1/kumirona-cli.1.gz share/man/man1/kumirona.1.gz share/bash-completion/completions/kumirona-cli \
         share/zsh/vendor-completions/_kumirona-cli; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
[ -d "$prefix/lib/kumirona/plugins" ] || fail "no plug-in folder"
grep -q '^MimeType=.*image/jpeg' "$prefix/$desktop" || fail "desktop entry without MIME types"
[ ! -e "$prefix/share/kumirona/kumirona.desktop" ] || fail "desktop entry copied into the data folder"

# The installed program must not lean on the build tree: no environment override, and run from
# a copy of the prefix elsewhere, so a path compiled in would show.
mv "$prefix" "$work/moved"
prefix=$work/moved
unset KUMIRONA_DATA_DIR
help=$("$prefix/bin/kumirona-cli" --help)
grep -qF "Data folder: $prefix/share/kumirona/" <<<"$help" || fail "installed kumirona-cli does not find its data: $(grep 'Data folder' <<<"$help")"

if [ -x "$prefix/bin/kumirona" ]; then
  mkdir -p "$work/home" "$work/runtime"
  chmod 700 "$work/runtime"
  status=0
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/home/.cache \
    XDG_DATA_HOME=$work/home/.local/share XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=offscreen \
    timeout -s TERM 5 "$prefix/bin/kumirona" >"$work/gui.log" 2>&1 || status=$?
  # 124: still running when stopped, as it should be.
  [ "$status" -eq 124 ] || { cat "$work/gui.log" >&2; fail "the installed program ended with status $status"; }
fi
echo "installed into a temporary prefix; data found at $prefix/share/kumirona/"
