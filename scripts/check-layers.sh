#!/usr/bin/env bash
# Fails when a source folder includes a folder above it. Lower layers never know the ones built
# on them; folders of one rank (the features) do not include each other either.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# An include however it is spaced: "#include", "#  include", "  # include".
INCLUDE='^[[:space:]]*#[[:space:]]*include[[:space:]]*'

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
        [[ "${line#*:}" =~ \#[[:space:]]*include[[:space:]]*[\<\"]([a-z]+)/ ]] || continue
        target="${BASH_REMATCH[1]}"
        [ -n "${rank[$target]:-}" ] || continue
        [ "$target" = "$folder" ] && continue
        if [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
            echo "layer violation: ${file#"$ROOT"/} ($folder) includes $target/"
            status=1
        fi
    done < <(grep -rHE "$INCLUDE"'[<"][a-z]+/' "$dir" --include='*.h' --include='*.cpp' || true)
done

# The shell hosts the features without knowing them: it reaches catalogue/, orders/, account/
# and messages/ only through their interfaces (i*.h).
while IFS= read -r line; do
    file="${line%%:*}"
    [[ "${line#*:}" =~ \#[[:space:]]*include[[:space:]]*[\<\"]([a-z]+/[^\"\>]+)[\"\>] ]] || continue
    header="${BASH_REMATCH[1]}"
    case "${header##*/}" in
        i*.h) ;;
        *) echo "shell knows a feature: ${file#"$ROOT"/} includes $header"; status=1 ;;
    esac
done < <(grep -rHE "$INCLUDE"'[<"](catalogue|orders|account|messages)/' "$ROOT/src/shell" \
             --include='*.h' --include='*.cpp' || true)

# Logic never sees a widget, however the header is spelt: the logic library has no Qt Widgets
# include path, but <QtWidgets/...> would still resolve through Qt's common one. Windows are the
# stems each feature's CMakeLists.txt names after WINDOWS, and the report engine's ui_stems;
# everything below widgets/ is logic too.
windows="$(for list in "$ROOT"/src/*/CMakeLists.txt; do
    folder="$(basename "$(dirname "$list")")"
    sed -nE 's/^[[:space:]]*(WINDOWS|set\(ui_stems)[[:space:]]+([^)]*)\)?$/\2/p' "$list" |
        tr -s ' ' '\n' | sed "/^$/d; s|^|$folder/|"
done)"
is_window() {
    local stem="${1#"$ROOT"/src/}"
    stem="${stem%.*}"
    [ "$stem" = app/main ] && return 0
    grep -qxF "$stem" <<<"$windows"
}
while IFS= read -r line; do
    file="${line%%:*}"
    is_window "$file" && continue
    echo "logic includes a widget header: ${file#"$ROOT"/}: ${line#*:}"
    status=1
done < <(grep -rHE "$INCLUDE"'[<"]Qt(Widgets|PrintSupport|WebEngineWidgets)/' \
             "$ROOT/src/app" "$ROOT/src/shell" "$ROOT/src/catalogue" "$ROOT/src/orders" \
             "$ROOT/src/account" "$ROOT/src/messages" "$ROOT/src/common" "$ROOT/src/platform" \
             "$ROOT/src/data" "$ROOT/src/reports" "$ROOT/devdb" --include='*.h' --include='*.cpp' || true)

# Nor a window's header, of its own folder ("basketform.h") or of another ("orders/basketform.h"),
# which the logic library would reach through the source folder.
grep -rHE "$INCLUDE"'"[^"]+\.h"' \
    "$ROOT/src/app" "$ROOT/src/shell" "$ROOT/src/catalogue" "$ROOT/src/orders" \
    "$ROOT/src/account" "$ROOT/src/messages" --include='*.h' --include='*.cpp' |
    awk -v windows="$windows" -v root="$ROOT/src/" '
        BEGIN { n = split(windows, w, "\n"); for (i = 1; i <= n; i++) window[w[i]] = 1 }
        {
            file = substr($0, 1, index($0, ":") - 1)
            rel = substr(file, length(root) + 1)
            stem = rel; sub(/\.[^.]*$/, "", stem)
            if (stem in window || stem == "app/main") next
            match($0, /"[^"]+"/)
            header = substr($0, RSTART + 1, RLENGTH - 2); sub(/\.h$/, "", header)
            if (index(header, "/") == 0) { folder = rel; sub(/\/[^\/]*$/, "", folder); header = folder "/" header }
            if (header in window) { print "logic includes a window: src/" rel ": " substr($0, length(file) + 2); bad = 1 }
        }
        END { exit bad }' || status=1
exit $status
