#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Pelorin and starts it.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
exec "$here/build/bin/Pelorin"
