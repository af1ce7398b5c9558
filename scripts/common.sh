# What the scripts share. Sourced, not run.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# install_packages [PACKAGE...]    the project's packages, and those named, that are missing
install_packages() {
    local missing=() package sudo=()
    for package in $(<scripts/packages) "$@"; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    echo "Installing ${missing[*]}" >&2
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING >&2
    cmake --build --preset "$preset" ${1:+--target "$@"} >&2
}

# PostgreSQL refuses to run as root.
as_database_owner() {
    if ((EUID == 0)); then (cd / && runuser -u postgres -- "$@"); else "$@"; fi
}

stop_postgres() {
    as_database_owner "$postgres_bin/pg_ctl" -D "$postgres_folder/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$postgres_folder"
}

# Starts a private cluster on loopback that ends with the script, and names it in TAVRIN_TEST_POSTGRES.
# A cluster that the variable already names is used instead.
start_postgres() {
    [[ -z ${TAVRIN_TEST_POSTGRES:-} ]] || return 0
    local password port
    postgres_bin=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
    postgres_folder=$(mktemp -d)
    trap stop_postgres EXIT
    password=$(openssl rand -hex 16)
    echo "$password" >"$postgres_folder/password"
    ((EUID != 0)) || chown -R postgres "$postgres_folder"
    as_database_owner "$postgres_bin/initdb" -D "$postgres_folder/data" -U tavrin -A password -E UTF8 \
        --locale=C.UTF-8 --pwfile="$postgres_folder/password" --no-sync >/dev/null
    for _ in {1..20}; do
        port=$((20000 + RANDOM % 10000))
        if as_database_owner "$postgres_bin/pg_ctl" -D "$postgres_folder/data" -l "$postgres_folder/log" -w \
            -o "-p $port -h 127.0.0.1 -k $postgres_folder -c fsync=off -c max_connections=400" start >/dev/null; then
            export TAVRIN_TEST_POSTGRES="postgresql://tavrin@127.0.0.1:$port/postgres" PGPASSWORD=$password
            return 0
        fi
    done
    cat "$postgres_folder/log" >&2
    return 1
}
