# Shared by scripts/build-windows and scripts/test-windows (after scripts/lib.sh).
W=/opt/b2b-win-tchain
WBUILD="${B2B_WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
# Wine's own prefix for everything these scripts run: the demo ERP is bound to its computer.
export WINEPREFIX="${B2B_WINEPREFIX:-$WBUILD/wine}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko prompts, and no menu entries or desktop files written to the Linux home.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}"

# Configures the Windows build tree; arguments go to CMake.
windows_configure() {
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    "$W/prefix/bin/qt-cmake" -G Ninja -S "$ROOT" -B "$WBUILD" -DCMAKE_BUILD_TYPE=Release \
        "${launcher[@]}" "$@" >/dev/null
}

# copy_dlls <folder> <binary ...>: copies into the folder every DLL the binaries load, and what
# those load in turn, from the toolchain and the mingw runtime. Windows' own DLLs are not there
# and are left out.
copy_dlls() {
    local folder=$1
    shift
    local search=("$W/prefix/bin" "$W/deps/bin" "$W/deps/lib/mariadb"
                  /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib)
    local pending=("$@") seen=" " file dll dir
    while [ ${#pending[@]} -gt 0 ]; do
        file=${pending[0]}
        pending=("${pending[@]:1}")
        while read -r dll; do
            case "$seen" in *" ${dll,,} "*) continue ;; esac
            seen+="${dll,,} "
            for dir in "${search[@]}"; do
                if [ -f "$dir/$dll" ]; then
                    cp "$dir/$dll" "$folder/"
                    pending+=("$folder/$dll")
                    break
                fi
            done
        done < <(x86_64-w64-mingw32-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
    done
}

# A Wine prefix of our own, made on first use.
wine_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Making the Wine prefix $WINEPREFIX"
        mkdir -p "$WINEPREFIX"
        wine wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
    # The profile's folders are links to the Linux home: an installer's desktop shortcut would
    # land there. The prefix gets folders of its own.
    local profile="$WINEPREFIX/drive_c/users/$(id -un)" folder
    for folder in Desktop Documents Downloads Music Pictures Templates Videos; do
        if [ -L "$profile/$folder" ]; then
            rm "$profile/$folder"
            mkdir -p "$profile/$folder"
        fi
    done
}
