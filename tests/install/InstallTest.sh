#!/usr/bin/env bash
# Installs the built program into a staged temporary prefix, as a packager
# or `sudo cmake --install build` would, and checks the desktop entry and
# icon; checks that an Exec key as the install writes it starts programs
# whose paths hold the characters freedesktop.org's desktop-entry format reserves;
# installs into a prefix with a blank and starts its menu entry's Exec line
# as a desktop does (GLib's launcher), from another working folder under the
# test display with a window manager: the main window alone must appear.
# Usage: InstallTest.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build="$1"
output="$2"
for tool in openbox xprop import identify desktop-file-validate gio; do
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

# The Exec key of a program path as the install writes it.
cat > "$tmp/exec.cmake" <<CMAKE
include("$(cd "$(dirname "$0")/../.." && pwd)/cmake/DesktopExec.cmake")
pelorin_desktop_exec(value "\${path}")
file(WRITE "\${out}" "\${value}")
CMAKE
exec_key() {
  cmake -Dpath="$1" -Dout="$tmp/exec-value" -P "$tmp/exec.cmake"
  cat "$tmp/exec-value"
}
# Waits (looking every 50 ms, for at most a minute) until "$@" succeeds.
wait_for() {
  local what="$1"
  shift
  for _ in $(seq 1200); do
    "$@" && return 0
    sleep 0.05
  done
  echo "waited 60 s for $what"
  exit 1
}
# Read back by GLib's own launcher: each case's program records the path it
# was started by. (GLib looks for the program before it turns %% into %, so
# the per cent sign is checked as text below.)
n=0
while IFS= read -r name; do
  n=$((n + 1))
  case_dir="$tmp/exec/$n"
  dir="$case_dir/$name"
  mkdir -p "$dir"
  printf '#!/bin/sh\nprintf %%s "$0" > "%s/started"\n' "$case_dir" > "$dir/run"
  chmod +x "$dir/run"
  { printf '[Desktop Entry]\nType=Application\nName=Case %s\nExec=' "$n"
    exec_key "$dir/run"; printf '\n'; } > "$case_dir/case.desktop"
  desktop-file-validate "$case_dir/case.desktop"
  gio launch "$case_dir/case.desktop" 2>/dev/null ||
    { echo "GLib does not take $(grep '^Exec=' "$case_dir/case.desktop")"; exit 1; }
  wait_for "$(grep '^Exec=' "$case_dir/case.desktop") to start $dir/run" test -s "$case_dir/started"
  [ "$(cat "$case_dir/started" 2>/dev/null)" = "$dir/run" ] ||
    { echo "$(grep '^Exec=' "$case_dir/case.desktop") did not start $dir/run"; exit 1; }
done <<'NAMES'
plain
my tools
semi;colon
it's $HOME & `date` #1 ~ <a|b>; *?=
back\slash "quoted"	tab
NAMES
while IFS='|' read -r path expected; do
  [ "$(exec_key "$path")" = "$expected" ] ||
    { echo "Exec key of $path: $(exec_key "$path"), not $expected"; exit 1; }
done <<'TEXTS'
/opt/pelorin-test/bin/pelorin|/opt/pelorin-test/bin/pelorin
/opt/100%/bin/pelorin|/opt/100%%/bin/pelorin
/opt/my tools/bin/pelorin|"/opt/my tools/bin/pelorin"
/opt/semi;colon/bin/pelorin|"/opt/semi;colon/bin/pelorin"
/opt/a "b" \c $d `e` 5%/pelorin|"/opt/a \\"b\\" \\\\c \\$d \\`e\\` 5%%/pelorin"
TEXTS
echo "Exec keys start programs under every reserved character"

# The installed entry under a prefix with a blank, started as the desktop
# starts it.
spaced="$tmp/my tools/pelorin"
cmake --install "$build" --prefix "$spaced" >/dev/null
spaced_entry="$spaced/share/applications/pelorin.desktop"
desktop-file-validate "$spaced_entry"
grep -qxF "Exec=\"$spaced/bin/pelorin\"" "$spaced_entry" ||
  { echo "not the quoted launcher: $(grep '^Exec=' "$spaced_entry")"; exit 1; }

# No window manager of the display's own: start one, or the window gets no
# decoration and the client list stays empty.
openbox --sm-disable &
wm=$!
# It announces itself once it holds the screen.
wm_running() {
  local check
  check="$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*' || true)"
  [ -n "$check" ] && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '='
}
wait_for "the window manager to start" wm_running

mkdir -p "$tmp/home" "$tmp/elsewhere"
cd "$tmp/elsewhere"
env -u XDG_CONFIG_HOME HOME="$tmp/home" NO_AT_BRIDGE=1 gio launch "$spaced_entry" 2>/dev/null

# The names of the managed windows, one WM_NAME line each. A window listed
# may close before it is asked (the splash does): it is left out.
window_names() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' || true); do
    xprop -id "$id" WM_NAME 2>/dev/null || true
  done
}

# gio starts the program and returns: the program is known by its window.
window_pid() {
  local id
  for id in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' || true); do
    xprop -id "$id" _NET_WM_PID 2>/dev/null | grep -o '[0-9][0-9]*$' || true
  done | head -n 1
}

# The splash stays a second; the window follows it.
main_window_alone() {
  [ -n "$app" ] || app="$(window_pid)"
  if [ -n "$app" ]; then
    kill -0 "$app" 2>/dev/null || { echo "the installed program ended by itself"; exit 1; }
  fi
  names="$(window_names)"
  count="$(printf '%s' "$names" | grep -c WM_NAME || true)"
  [ "$count" = 1 ] && printf '%s' "$names" | grep -q '"Pelorin'
}
names=""
wait_for "the main window alone" main_window_alone
# Drawn and still: two pictures of the window in a row alike, and not of
# one colour (a window not yet drawn shows what was there).
mkdir -p "$output"
picture_settled() {
  local id
  id="$(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*' | head -n 1 || true)"
  [ -n "$id" ] && import -window "$id" "$tmp/shot-now.ppm" 2>/dev/null || return 1
  [ "$(identify -format '%k' "$tmp/shot-now.ppm" 2>/dev/null || echo 0)" -gt 1 ] || return 1
  if [ -s "$tmp/shot-before.ppm" ] && cmp -s "$tmp/shot-before.ppm" "$tmp/shot-now.ppm"; then
    return 0
  fi
  mv "$tmp/shot-now.ppm" "$tmp/shot-before.ppm"
  return 1
}
wait_for "the window to settle" picture_settled
import -window root "$output/installed-start.png" || true
# A picture of one colour shows nothing: the window was not drawn.
colours="$(identify -format '%k' "$output/installed-start.png" 2>/dev/null || echo 0)"
[ "$colours" -gt 1 ] || { echo "installed-start.png is of one colour"; exit 1; }
names="$(window_names)"
count="$(printf '%s' "$names" | grep -c WM_NAME || true)"
if [ "$count" != 1 ] || ! printf '%s' "$names" | grep -q '"Pelorin'; then
  echo "expected the main window alone, found $count windows:"
  printf '%s' "$names"
  exit 1
fi
echo "the menu entry under a prefix with a blank started the main window alone"
