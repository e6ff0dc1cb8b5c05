#!/usr/bin/env bash
# Fails when a C++ file of the project is not laid out as .clang-format says; prints the places.
# Reformat with: clang-format -i <file>   (the version Debian 12 ships, 14).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
find src tests bench devdb devtools \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 clang-format --dry-run --Werror
