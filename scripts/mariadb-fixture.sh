#!/usr/bin/env bash
# A private MariaDB server for the connection directory tests.
#
#   mariadb-fixture.sh start <folder>   install a data folder under <folder>, start mariadbd on
#                                       127.0.0.1 and a free port, create the database and a user
#                                       with a fresh password, write <folder>/server.ini
#                                       (the user may also create databases named b2b_*, so that
#                                       tests running in parallel each use their own)
#   mariadb-fixture.sh stop <folder>    stop that server and remove the folder
#
# server.ini (mode 0600) holds host, port, database, user and password for the tests.
set -euo pipefail

action=${1:-}
dir=${2:-}
if [[ -z "$action" || -z "$dir" ]]; then
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
fi

database=b2b_directory
user=b2b_directory

ping_server() {
    mariadb-admin --no-defaults --socket="$dir/sock" -uroot ping >/dev/null 2>&1
}

stop_server() {
    [[ -f "$dir/pid" ]] || return 0
    local pid
    pid=$(cat "$dir/pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "mariadbd ($pid) did not stop" >&2
    return 1
}

port_in_use() {
    ss -Hltn "sport = :$1" | grep -q .
}

start_server() {
    local port=$1
    # Started directly (not in a subshell after cd) so that $! is the daemon's pid; its output
    # goes to files so that CTest does not wait for the daemon's pipes.
    mariadbd --no-defaults --user=root --datadir="$dir/data" --socket="$dir/sock" \
        --pid-file="$dir/pid" --port="$port" --bind-address=127.0.0.1 --skip-name-resolve \
        --log-error="$dir/err" </dev/null >/dev/null 2>&1 &
    local pid=$!
    for _ in $(seq 1 100); do
        if ping_server; then
            echo "$pid" >"$dir/pid"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    kill "$pid" 2>/dev/null || true
    return 1
}

case "$action" in
start)
    for tool in mariadbd mariadb-install-db mariadb mariadb-admin; do
        command -v "$tool" >/dev/null || { echo "$tool not found: install mariadb-server" >&2; exit 1; }
    done
    stop_server || true
    rm -rf "$dir"
    mkdir -p "$dir"
    mariadb-install-db --no-defaults --user=root --datadir="$dir/data" \
        --auth-root-authentication-method=socket --skip-test-db >"$dir/install.log" 2>&1 || {
        cat "$dir/install.log" >&2
        exit 1
    }

    started=
    for _ in $(seq 1 10); do
        port=$((20000 + RANDOM % 40000))
        port_in_use "$port" && continue
        if start_server "$port"; then
            started=1
            break
        fi
    done
    if [[ -z "$started" ]]; then
        echo "mariadbd did not start:" >&2
        cat "$dir/err" >&2 || true
        exit 1
    fi

    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
    mariadb --no-defaults --socket="$dir/sock" -uroot <<SQL
CREATE DATABASE $database CHARACTER SET utf8mb4;
CREATE USER '$user'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON \`b2b\\_%\`.* TO '$user'@'127.0.0.1';
SQL
    umask 077
    cat >"$dir/server.ini" <<INI
host=127.0.0.1
port=$port
database=$database
user=$user
password=$password
INI
    echo "mariadbd running on 127.0.0.1:$port (pid $(cat "$dir/pid"))"
    ;;
stop)
    stop_server
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop <folder>" >&2
    exit 2
    ;;
esac
