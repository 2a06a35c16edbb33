#!/usr/bin/env bash
# Serves the built page on 127.0.0.1 through tools/serve_web.py (each file sent compressed):
# on port 8000, or on a free port when that one is taken, or on the port given as the first
# argument.
set -euo pipefail
tools="$(cd "$(dirname "$0")" && pwd)"
cd "$tools/../build-web/site"
port="${1:-}"
if [ -z "$port" ]; then
  port=$(python3 - <<'PY'
import socket
for want in (8000, 0):
    s = socket.socket()
    try:
        s.bind(("127.0.0.1", want))
    except OSError:
        continue
    print(s.getsockname()[1])
    break
PY
)
fi
echo "Four Doors in your browser: http://127.0.0.1:$port/   (Ctrl+C stops the server)"
exec python3 "$tools/serve_web.py" . "$port"
