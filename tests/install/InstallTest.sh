#!/usr/bin/env bash
# Installs the built program into a staged temporary prefix, as a packager
# or `sudo cmake --install build` would, checks the desktop entry and icon,
# and starts the installed launcher from another working folder under the
# test display with a window manager: the main window alone must appear.
# Usage: InstallTest.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build="$1"
output="$2"
for tool in openbox xprop import desktop-file-validate; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool"; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 1; }

tmp="$(mktemp -d)"
wm=""
app=""
cleanup() {
  set +e
  for pid in $app $wm; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  rm -rf "$tmp"
}
trap cleanup EXIT

# DESTDIR stages the install below a folder, as packagers build it.
prefix=/opt/pelorin-test
DESTDIR="$tmp/stage" cmake --install "$build" --prefix "$prefix" >/dev/null
root="$tmp/stage$prefix"

entry="$root/share/applications/pelorin.desktop"
desktop-file-validate "$entry"
grep -q '^Categories=.*Science;' "$entry" || { echo "entry is not under Science"; exit 1; }
launcher="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")"
[ "$launcher" = "$prefix/bin/pelorin" ] && [ -x "$tmp/stage$launcher" ] ||
  { echo "Exec=$launcher is not the installed launcher"; exit 1; }
icon="$(sed -n 's/^Icon=//p' "$entry")"
[ -f "$root/share/icons/hicolor/256x256/apps/$icon.png" ] || { echo "icon $icon not in hicolor"; exit 1; }
for f in Pelorin Pelorin.htb majorcities.txt map2048.jpg; do
  [ -f "$root/lib/pelorin/$f" ] || { echo "$f not in the program folder"; exit 1; }
done

# No window manager of the display's own: start one, or the window gets no
# decoration and the client list stays empty.
openbox --sm-disable &
wm=$!
sleep 0.7

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u XDG_CONFIG_HOME HOME="$tmp/home" NO_AT_BRIDGE=1 "$root/bin/pelorin" &
app=$!

# The names of the managed windows, one WM_NAME line each. A window listed
# may close before it is asked (the splash does): it is left out.
window_names() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' || true); do
    xprop -id "$id" WM_NAME 2>/dev/null || true
  done
}

# The splash stays a second; the window follows it.
names=""
for _ in $(seq 1 40); do
  sleep 0.25
  kill -0 "$app" 2>/dev/null || { echo "the installed program ended by itself"; exit 1; }
  names="$(window_names)"
  count="$(printf '%s' "$names" | grep -c WM_NAME || true)"
  if [ "$count" = 1 ] && printf '%s' "$names" | grep -q '"Pelorin'; then
    sleep 1
    break
  fi
done
mkdir -p "$output"
import -window root "$output/installed-start.png" || true
names="$(window_names)"
count="$(printf '%s' "$names" | grep -c WM_NAME || true)"
if [ "$count" != 1 ] || ! printf '%s' "$names" | grep -q '"Pelorin'; then
  echo "expected the main window alone, found $count windows:"
  printf '%s' "$names"
  exit 1
fi
echo "installed launcher started the main window alone"
