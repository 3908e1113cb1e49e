#!/bin/sh
# Runs one window test on a Wayland compositor: weston on its X11 backend inside its own Xvfb.
# (Weston's headless backend has no seat, so keys, the clipboard and drag and drop could not be
# exercised there.) Exits 77, which the test run counts as skipped, when weston, Xvfb or Qt's
# Wayland platform is not installed.
set -u
test_binary=$1
shift
for tool in weston Xvfb xvfb-run; do
  command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: skipped"; exit 77; }
done
# QLibraryInfo's plug-in folder, asked of the qtpaths Qt itself installs.
plugins=$(qtpaths6 --plugin-dir 2>/dev/null || qtpaths --plugin-dir 2>/dev/null || true)
if [ -n "$plugins" ] && ! ls "$plugins"/platforms/libqwayland-*.so >/dev/null 2>&1; then
  echo "Qt's Wayland platform (qt6-wayland) is not installed: skipped"
  exit 77
fi

runtime=$(mktemp -d /tmp/kumirona-wayland-XXXXXX)
chmod 700 "$runtime"
export XDG_RUNTIME_DIR="$runtime" KUMIRONA_TEST_BINARY="$test_binary"
# Leaks are checked by the offscreen run of the same test; Qt's Wayland client and Mesa keep
# allocations of their own until the process ends.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

xvfb-run -a -s "-screen 0 1400x1060x24" sh -c '
  weston --backend=x11-backend.so --use-pixman --no-config --socket=wayland-test \
         --width=1400 --height=1000 --log="$XDG_RUNTIME_DIR/weston.log" &
  weston=$!
  tries=0
  while [ ! -S "$XDG_RUNTIME_DIR/wayland-test" ] && [ $tries -lt 100 ]; do sleep 0.1; tries=$((tries + 1)); done
  if [ ! -S "$XDG_RUNTIME_DIR/wayland-test" ]; then
    echo "weston did not start:"; cat "$XDG_RUNTIME_DIR/weston.log"; kill $weston 2>/dev/null; exit 1
  fi
  WAYLAND_DISPLAY=wayland-test QT_QPA_PLATFORM=wayland DISPLAY= "$KUMIRONA_TEST_BINARY" "$@"
  status=$?
  kill $weston 2>/dev/null
  wait $weston 2>/dev/null
  exit $status
' sh "$@"
status=$?
rm -rf "$runtime"
exit $status
