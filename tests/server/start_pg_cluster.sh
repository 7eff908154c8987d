#!/bin/sh
# A private PostgreSQL cluster for tests, listening only on a unix socket inside DIR.
#
#   start_pg_cluster.sh DIR [--owner PID]  starts it and prints its URL (database "vx", user "vx");
#                                          with --owner, the cluster is stopped and DIR removed once PID
#                                          has exited, even when it crashed
#   start_pg_cluster.sh --restart DIR      restarts it (clients see their connections broken)
#   start_pg_cluster.sh --stop DIR         stops it (DIR is left for the caller to remove)
#
# PostgreSQL refuses to run as root: under root the server runs as "nobody", which then owns DIR.
set -eu

bin=${VX_PG_BIN:-/usr/lib/postgresql/15/bin}
if [ ! -x "$bin/initdb" ] || [ ! -x "$bin/pg_ctl" ]; then
  echo "start_pg_cluster: the PostgreSQL server programs are missing from $bin" \
       "(install postgresql-15, or set VX_PG_BIN)" >&2
  exit 2
fi

as_server() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
  else
    "$@"
  fi
}

mode=start
case "${1:-}" in
  --stop) mode=stop; shift ;;
  --restart) mode=restart; shift ;;
esac
[ $# -ge 1 ] || { echo "usage: start_pg_cluster.sh [--stop|--restart] DIR [--owner PID]" >&2; exit 2; }
dir=$1
shift
owner=
if [ "${1:-}" = --owner ]; then owner=$2; fi

case $mode in
  stop) as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -s stop; exit ;;
  restart) as_server "$bin/pg_ctl" -D "$dir/data" -m fast -w -t 30 -s -l "$dir/server.log" restart; exit ;;
esac

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ "$(id -u)" = 0 ]; then
  chown nobody:nogroup "$dir"
  # Other local users (a server under test run by another account) may connect through the socket.
  chmod 0755 "$dir"
fi
if ! as_server test -w "$dir"; then
  echo "start_pg_cluster: $dir is not writable by the server's user (is a parent folder private?)" >&2
  exit 1
fi

if ! as_server "$bin/initdb" -D "$dir/data" -U vx -A trust -E UTF8 --locale=C --no-sync \
       >"$dir/initdb.log" 2>&1; then
  cat "$dir/initdb.log" >&2
  exit 1
fi
# Only a socket in DIR, so clusters of tests running side by side never contend for a port. A test
# cluster skips fsync: durability against a machine crash is not what it is for.
if ! as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 -s \
       -o "-c listen_addresses= -k $dir -c fsync=off -c full_page_writes=off" start; then
  cat "$dir/server.log" >&2
  exit 1
fi
"$bin/createdb" -h "$dir" -U vx vx

if [ -n "$owner" ]; then
  # Detached from the caller's output so that reading the URL ends when this script does.
  (
    while kill -0 "$owner" 2>/dev/null && [ -d "$dir/data" ]; do sleep 1; done
    if [ -d "$dir/data" ]; then
      as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -s stop || true
      rm -rf "$dir"
    fi
  ) </dev/null >/dev/null 2>&1 &
fi

echo "postgresql:///vx?host=$dir&user=vx"
