#!/usr/bin/env bash
# Fails when a source folder includes a folder above it. Lower layers never know the ones built
# on them; folders of one rank (the features) do not include each other either.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

declare -A rank=(
    [common]=0 [platform]=1 [data]=2 [devdb]=3 [widgets]=3 [reports]=4
    [orders]=5 [account]=5 [messages]=5 [catalogue]=6 [shell]=7 [app]=8
)

status=0
for folder in "${!rank[@]}"; do
    dir="$ROOT/src/$folder"
    [ "$folder" = devdb ] && dir="$ROOT/devdb"
    [ -d "$dir" ] || continue
    while IFS= read -r line; do
        file="${line%%:*}"
        target="$(sed -E 's/.*#include *[<"]([a-z]+)\/.*/\1/' <<<"$line")"
        [ -n "${rank[$target]:-}" ] || continue
        [ "$target" = "$folder" ] && continue
        if [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
            echo "layer violation: ${file#"$ROOT"/} ($folder) includes $target/"
            status=1
        fi
    done < <(grep -rHE '^#include *[<"][a-z]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done
exit $status
