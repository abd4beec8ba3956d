#!/usr/bin/env bash
# watch-owner.sh OWNER_PID DIR
# Runs stop.sh DIR once process OWNER_PID is gone, so the peers never outlive the test that started them.
owner=${1:?}; dir=${2:?}
here=$(cd "$(dirname "$0")" && pwd)
while kill -0 "$owner" 2>/dev/null; do sleep 1; done
exec "$here/stop.sh" "$dir"
