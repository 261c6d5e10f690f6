#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The whole set-up of many machines on this one, for trying it out and for tests: a throwaway
# PostgreSQL and Redis, three relays paired through Redis, two backends on the one database, and
# HAProxy in front (TCP for the relays, HTTP for the backends), all on loopback and free ports.
# Prints where each is and the game's settings; Ctrl-C (or SIGTERM) stops everything.
#
#   deploy/cluster.sh [BUILD_DIR]          (make cluster)
#
# BRAINORY_CLUSTER_DIR names the folder to work in (kept afterwards); by default a temporary one,
# removed at the end. Settings of the servers can be given as BRAINORY_<NAME> variables.
set -uo pipefail

build=$(cd "${1:-$(dirname "$0")/../build}" && pwd) || exit 2
relay_bin=$build/servers/relay/brainory-relay
backend_bin=$build/servers/backend/brainory-backend
for program in "$relay_bin" "$backend_bin"; do
  [ -x "$program" ] || { echo "cluster: $program is not built (make build)" >&2; exit 2; }
done
for tool in redis-server haproxy ss; do
  command -v "$tool" >/dev/null || { echo "cluster: $tool is missing (scripts/setup installs it)" >&2; exit 2; }
done
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$pg_bin/initdb" ] || { echo "cluster: PostgreSQL's server is missing (scripts/setup installs it)" >&2; exit 2; }

if [ -n "${BRAINORY_CLUSTER_DIR:-}" ]; then
  dir=$BRAINORY_CLUSTER_DIR
  own_dir=
  mkdir -p "$dir"
else
  dir=$(mktemp -d /tmp/brainory-cluster.XXXXXX)
  own_dir=1
fi
dir=$(cd "$dir" && pwd)

pids=()
pg_started=
# PostgreSQL refuses to run as root: then the cluster is the postgres user's.
as_pg=()
if [ "$(id -u)" -eq 0 ]; then as_pg=(runuser -u postgres --); fi

stop() {
  trap - EXIT INT TERM
  echo "cluster: stopping"
  for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
  [ -n "$pg_started" ] && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/pg/data" -m fast -s stop >/dev/null 2>&1
  [ -n "$own_dir" ] && rm -rf "$dir"
  echo "cluster: stopped"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

fail() {
  echo "cluster: $*" >&2
  exit 1
}

# The first match of a pattern in a server's log, once it is there (the server still running).
wait_for_line() {
  local file=$1 pattern=$2 pid=$3
  for _ in $(seq 300); do
    if line=$(grep -m1 -E "$pattern" "$file" 2>/dev/null); then
      echo "$line"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# A port nobody listens on, below the range the system hands out for outgoing connections.
free_port() {
  local port
  for _ in $(seq 100); do
    port=$((20000 + RANDOM % 12000))
    [ -z "$(ss -Htln "sport = :$port")" ] && { echo "$port"; return 0; }
  done
  return 1
}

# PostgreSQL, reached only through its socket in the folder.
mkdir -p "$dir/pg"
chmod 755 "$dir"
[ ${#as_pg[@]} -gt 0 ] && chown postgres: "$dir/pg"
(cd "$dir/pg" && "${as_pg[@]}" "$pg_bin/initdb" -D "$dir/pg/data" -U postgres --auth=trust -E UTF8 --no-sync) \
  >"$dir/postgres.log" 2>&1 || fail "initdb failed (see $dir/postgres.log)"
(cd "$dir/pg" && "${as_pg[@]}" "$pg_bin/pg_ctl" -D "$dir/pg/data" -l "$dir/pg/server.log" -w -s \
  -o "-c listen_addresses='' -k $dir/pg -c max_connections=100" start) >>"$dir/postgres.log" 2>&1 ||
  fail "PostgreSQL did not start (see $dir/pg/server.log)"
pg_started=1
database="postgresql://postgres@/postgres?host=$dir/pg"
echo "postgres: socket=$dir/pg"

# Redis on a socket of its own, keeping nothing on disk. A test restarts it from the same file.
cat >"$dir/redis.conf" <<EOF
port 0
unixsocket $dir/redis.sock
unixsocketperm 700
save ""
appendonly no
dir $dir
loglevel warning
EOF
redis-server "$dir/redis.conf" >"$dir/redis.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do [ -S "$dir/redis.sock" ] && break; sleep 0.05; done
[ -S "$dir/redis.sock" ] || fail "Redis did not start (see $dir/redis.log)"
echo "redis: pid=${pids[-1]} socket=$dir/redis.sock config=$dir/redis.conf"

relay_ports=()
for n in 1 2 3; do
  "$relay_bin" --relay_host=127.0.0.1 --relay_port=0 --relay_threads=2 --relay_redis="$dir/redis.sock" \
    >"$dir/relay-$n.log" 2>&1 &
  pids+=($!)
  line=$(wait_for_line "$dir/relay-$n.log" "^relay listening on " "${pids[-1]}") ||
    fail "relay $n did not start (see $dir/relay-$n.log)"
  relay_ports+=("${line##*:}")
  echo "relay $n: pid=${pids[-1]} port=${relay_ports[-1]} log=$dir/relay-$n.log"
done

backend_ports=()
for n in 1 2; do
  "$backend_bin" --backend_address=127.0.0.1 --backend_port=0 --backend_database="$database" --backend_threads=2 \
    --backend_database_connections=4 >"$dir/backend-$n.log" 2>&1 &
  pids+=($!)
  line=$(wait_for_line "$dir/backend-$n.log" "listening on http://" "${pids[-1]}") ||
    fail "backend $n did not start (see $dir/backend-$n.log)"
  backend_ports+=("${line##*:}")
  echo "backend $n: pid=${pids[-1]} port=${backend_ports[-1]} log=$dir/backend-$n.log"
done

# HAProxy on two free ports; a port taken meanwhile by someone else means another try.
for attempt in 1 2 3 4 5; do
  relay_port=$(free_port) && backend_port=$(free_port) || fail "no free port"
  [ "$relay_port" = "$backend_port" ] && continue
  {
    cat <<EOF
global
  # Each connection takes two descriptors, within what a process here may hold.
  maxconn 4000
  # Two runs on one machine never share a port.
  noreuseport

defaults
  timeout connect 2s
  retries 3
  option redispatch

# Races: a player's connection stays on its relay for the whole race.
frontend relay
  mode tcp
  bind 127.0.0.1:$relay_port
  timeout client 330s
  default_backend relays

backend relays
  mode tcp
  balance roundrobin
  timeout server 330s
EOF
    for i in "${!relay_ports[@]}"; do
      echo "  server relay$((i + 1)) 127.0.0.1:${relay_ports[$i]} check inter 500ms fall 2 rise 2"
    done
    cat <<EOF

frontend backend
  mode http
  bind 127.0.0.1:$backend_port
  timeout client 15s
  timeout http-request 10s
  default_backend backends

backend backends
  mode http
  balance roundrobin
  timeout server 15s
  option httpchk
  http-check send meth GET uri /health
  http-check expect status 200
EOF
    for i in "${!backend_ports[@]}"; do
      echo "  server backend$((i + 1)) 127.0.0.1:${backend_ports[$i]} check inter 1s fall 2 rise 2"
    done
  } >"$dir/haproxy.cfg"
  haproxy -db -f "$dir/haproxy.cfg" >"$dir/haproxy.log" 2>&1 &
  haproxy_pid=$!
  ready=
  for _ in $(seq 100); do
    kill -0 "$haproxy_pid" 2>/dev/null || break
    if [ -n "$(ss -Htln "sport = :$relay_port")" ] && [ -n "$(ss -Htln "sport = :$backend_port")" ]; then
      ready=1
      break
    fi
    sleep 0.05
  done
  if [ -n "$ready" ]; then
    pids+=("$haproxy_pid")
    break
  fi
  kill "$haproxy_pid" 2>/dev/null
  wait "$haproxy_pid" 2>/dev/null
  [ "$attempt" = 5 ] && fail "HAProxy did not start (see $dir/haproxy.log)"
done
echo "haproxy: pid=$haproxy_pid relay_port=$relay_port backend_port=$backend_port config=$dir/haproxy.cfg"
echo
echo "The game's settings: --relay_host=127.0.0.1 --relay_port=$relay_port --backend_url=http://127.0.0.1:$backend_port"
echo "  $build/app/brainory --relay_host=127.0.0.1 --relay_port=$relay_port --backend_url=http://127.0.0.1:$backend_port"
echo "cluster: ready in $dir; Ctrl-C stops everything"

# Until a signal: a server that ends meanwhile (a test kills one) leaves the others running.
while :; do
  sleep 1 &
  wait $! 2>/dev/null
done
