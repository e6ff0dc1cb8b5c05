#!/usr/bin/env bash
# Fails when README.md's table of the libraries and their links differs from the one CMake writes
# from the build's own graph (<build>/layers.md).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
generated="$1"
if ! diff -u <(sed -n '/^<!-- layers -->$/,/^<!-- \/layers -->$/p' "$ROOT/README.md" | grep '^| `b2b_') \
        "$generated"; then
    echo "README.md's library table differs from the build's: copy the rows of $generated into it"
    exit 1
fi
