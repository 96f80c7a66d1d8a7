#!/usr/bin/env bash
# zenphal-cli built without Qt: it links no Qt library, refuses pictures
# before any work with a message that says why, and writes every other pinned
# output byte for byte.
#
#   without_qt.sh CLI
set -euo pipefail
cli=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

if ldd "$cli" | grep -i 'libQt'; then
  echo "without_qt.sh: $cli links Qt" >&2
  exit 1
fi

status=0
"$cli" decompose -q example:5 example:6 --json "$out/d.json" --svg "$out/d.svg" 2>"$out/err" || status=$?
expected="zenphal-cli: --svg: this zenphal-cli was built without Qt (ZENPHAL_WITH_QT=OFF), which draws the pictures;"
if [ "$status" != 2 ] || ! grep -qF "$expected" "$out/err" || [ -e "$out/d.svg" ] || [ -e "$out/d.json" ]; then
  echo "without_qt.sh: --svg was not refused before any work (exit status $status):" >&2
  cat "$out/err" >&2
  exit 1
fi

"$here/outputs.sh" "$cli" --without-pictures
