#!/usr/bin/env bash
# Runs a command under an X server of its own (Xvfb, 1920x1080x24, or the
# screen PELORIN_XSERVER_SCREEN names, such as 1024x768x24) and with a
# fresh, empty preferences folder (XDG_CONFIG_HOME) and GTK's settings kept
# in memory (GSETTINGS_BACKEND), and gives its exit status. The server takes the first free display number itself
# (-displayfd), so many of these can run side by side without sharing a
# display or preferences.
# Usage: scripts/xserver.sh COMMAND [ARGS...]
set -uo pipefail
tmp="$(mktemp -d)"
Xvfb -displayfd 3 -nolisten tcp -screen 0 "${PELORIN_XSERVER_SCREEN:-1920x1080x24}" 3>"$tmp/display" 2>"$tmp/log" &
server=$!
stop() {
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -rf "$tmp"
}
trap stop EXIT
trap 'exit 130' INT TERM
# It writes the display number once it takes connections; the loop only
# looks every 50 ms, for at most a minute.
for _ in $(seq 1200); do
  [ -s "$tmp/display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then
    echo "xserver.sh: Xvfb did not start:" >&2
    cat "$tmp/log" >&2
    exit 2
  fi
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "xserver.sh: Xvfb gave no display within 60 seconds" >&2
  exit 2
fi
export DISPLAY=":$(head -n 1 "$tmp/display")"
unset XAUTHORITY WAYLAND_DISPLAY
mkdir -p "$tmp/config"
export XDG_CONFIG_HOME="$tmp/config"
# The file chooser writes its settings on every close; dconf would need a
# session bus to store them and says so each time.
export GSETTINGS_BACKEND=memory
"$@"
