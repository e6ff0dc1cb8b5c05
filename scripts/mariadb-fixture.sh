#!/usr/bin/env bash
# A private MariaDB server for the connection directory tests.
#
#   mariadb-fixture.sh start <folder>   install a data folder, start mariadbd on 127.0.0.1 and a
#                                       free port, create the database and a user with a fresh
#                                       password, write <folder>/server.ini
#                                       (the user may also create databases named b2b_*, so that
#                                       tests running in parallel each use their own)
#   mariadb-fixture.sh stop <folder>    stop that server (killed when it does not stop in time)
#                                       and remove its folders
#
# server.ini (mode 0600) holds host, port, database, user and password for the tests. The
# server's own files (data, socket, pid, log) live in a short folder under /tmp, because a
# Unix socket path is limited to about a hundred bytes; <folder>/runtime names it.
#
# Tools: mariadbd and mariadb-install-db (mariadb-server), mariadb and mariadb-admin
# (mariadb-client), the rest from coreutils; all are in scripts/packages.txt.
set -euo pipefail

action=${1:-}
dir=${2:-}
if [[ -z "$action" || -z "$dir" ]]; then
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
fi

database=b2b_directory
user=b2b_directory
# A loaded two-core machine running the whole suite can take many seconds to start mariadbd.
answer_seconds=60
stop_grace_seconds=20
port_attempts=10

runtime=
if [[ -f "$dir/runtime" ]]; then
    runtime=$(cat "$dir/runtime")
fi

ping_server() {
    mariadb-admin --no-defaults --connect-timeout=5 --socket="$runtime/sock" -uroot ping >/dev/null 2>&1
}

# Waits until the process is gone; false when it is still there after the given seconds.
wait_gone() {
    local pid=$1 tenths=$(($2 * 10))
    for ((i = 0; i < tenths; i++)); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    ! kill -0 "$pid" 2>/dev/null
}

# Stops the server of $runtime, if any: SIGTERM, and SIGKILL after the grace period.
stop_server() {
    [[ -n "$runtime" && -f "$runtime/pid" ]] || return 0
    local pid
    pid=$(cat "$runtime/pid")
    [[ -n "$pid" ]] || return 0
    kill -TERM "$pid" 2>/dev/null || return 0
    wait_gone "$pid" "$stop_grace_seconds" && return 0
    echo "mariadbd ($pid) did not stop within ${stop_grace_seconds} s: killing it" >&2
    kill -KILL "$pid" 2>/dev/null || true
    wait_gone "$pid" 10
}

remove_folders() {
    if [[ -n "$runtime" ]]; then
        rm -rf "$runtime"
    fi
    rm -rf "$dir"
}

# Starts mariadbd on the port and waits for it to answer. Returns 0 when it answers, 3 when the
# port was taken (the caller tries another), 1 for any other failure.
start_server() {
    local port=$1
    : >"$runtime/mariadbd.err"
    # Started directly (not in a subshell after cd) so that $! is the daemon's pid; its output
    # goes to files so that CTest does not wait for the daemon's pipes.
    mariadbd --no-defaults --user=root --datadir="$runtime/data" --socket="$runtime/sock" \
        --pid-file="$runtime/mariadbd.pid" --port="$port" --bind-address=127.0.0.1 \
        --skip-name-resolve --log-error="$runtime/mariadbd.err" </dev/null >/dev/null 2>&1 &
    local pid=$!
    echo "$pid" >"$runtime/pid"
    local deadline=$((SECONDS + answer_seconds))
    while ((SECONDS < deadline)); do
        if ping_server; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
            rm -f "$runtime/pid"
            local log
            log=$(<"$runtime/mariadbd.err")
            if [[ "${log,,}" == *"address already in use"* || "${log,,}" == *"another server running on port"* ]]; then
                return 3
            fi
            return 1
        fi
        sleep 0.2
    done
    echo "mariadbd did not answer within ${answer_seconds} s" >&2
    stop_server || true
    rm -f "$runtime/pid"
    return 1
}

case "$action" in
start)
    for tool in mariadbd mariadb-install-db mariadb mariadb-admin; do
        command -v "$tool" >/dev/null || { echo "$tool not found: install mariadb-server and mariadb-client" >&2; exit 1; }
    done
    # A server left by an earlier run that was interrupted.
    stop_server || true
    remove_folders
    mkdir -p "$dir"
    runtime=$(mktemp -d /tmp/b2b-mariadb.XXXXXX)
    echo "$runtime" >"$dir/runtime"
    started=
    # Whatever fails from here on, nothing is left running or lying about.
    trap '[[ -n "$started" ]] || { stop_server || true; remove_folders; }' EXIT

    mariadb-install-db --no-defaults --user=root --datadir="$runtime/data" \
        --auth-root-authentication-method=socket --skip-test-db >"$runtime/install.log" 2>&1 || {
        cat "$runtime/install.log" >&2
        exit 1
    }

    for ((attempt = 0; attempt < port_attempts; attempt++)); do
        port=$((20000 + RANDOM % 40000))
        status=0
        start_server "$port" || status=$?
        if ((status == 0)); then
            started=1
            break
        fi
        if ((status != 3)); then
            break
        fi
        echo "port $port is taken; trying another" >&2
    done
    if [[ -z "$started" ]]; then
        echo "mariadbd did not start:" >&2
        cat "$runtime/mariadbd.err" >&2 || true
        exit 1
    fi

    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    if ! mariadb --no-defaults --socket="$runtime/sock" -uroot <<SQL; then
CREATE DATABASE $database CHARACTER SET utf8mb4;
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`b2b\\_%\`.* TO '$user'@'127.0.0.1';
SQL
        started=
        exit 1
    fi
    umask 077
    cat >"$dir/server.ini" <<INI
host=127.0.0.1
port=$port
database=$database
user=$user
password=$password
INI
    echo "mariadbd running on 127.0.0.1:$port (pid $(cat "$runtime/pid"), files in $runtime)"
    ;;
stop)
    status=0
    stop_server || status=$?
    remove_folders
    if ((status != 0)); then
        echo "mariadbd could not be stopped" >&2
    fi
    exit "$status"
    ;;
*)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
