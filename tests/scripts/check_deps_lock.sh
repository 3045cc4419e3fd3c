#!/usr/bin/env bash
# scripts/deps.sh against stand-ins for dpkg-query, apt-get and sudo: while
# another apt holds the lock it waits and tries again; any other failure
# ends it at once with apt's status.
set -euo pipefail
deps="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat > "$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
echo "deinstall ok config-files"
STUB
cat > "$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
# Holds the lock for the first $LOCKED calls, then does what $THEN says.
cat > "$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
count=$(($(cat "$STATE" 2>/dev/null || echo 0) + 1))
echo "$count" > "$STATE"
echo "apt-get $*" >> "$LOG"
if [ "$count" -le "$LOCKED" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
[ "$THEN" = ok ] && exit 0
echo "E: Unable to locate package $THEN" >&2
exit 100
STUB
chmod +x "$work/bin/"*
export PATH="$work/bin:$PATH" KELVANE_APT_LOCK_RETRY_SECONDS=0.05 LOG="$work/log" STATE="$work/state"
fail() { echo "$1"; cat "$work/log" 2>/dev/null; exit 1; }

# Locked three times: it waits, then updates and installs.
: > "$LOG"; rm -f "$STATE"
output="$(LOCKED=3 THEN=ok "$deps" 2>&1)" || fail "gave up while the lock was held: $output"
grep -q "waiting for it" <<< "$output" || fail "said nothing about waiting: $output"
[ "$(grep -c 'apt-get .*update' "$LOG")" -eq 4 ] || fail "update not tried again until the lock was free"
grep -q 'apt-get .*install' "$LOG" || fail "did not install after waiting"
grep -q 'DPkg::Lock::Timeout' "$LOG" || fail "apt is not told to wait for dpkg's lock"

# Another failure: no waiting, apt's status.
: > "$LOG"; rm -f "$STATE"
status=0
LOCKED=0 THEN=nosuchpackage KELVANE_APT_LOCK_WAIT=60 "$deps" > "$work/out" 2>&1 || status=$?
[ "$status" -eq 100 ] || fail "status $status instead of apt's 100"
[ "$(wc -l < "$LOG")" -eq 1 ] || fail "tried again after a failure that is no lock"

# A lock that is never freed: it gives up after the time allowed.
: > "$LOG"; rm -f "$STATE"
status=0
LOCKED=1000000 THEN=ok KELVANE_APT_LOCK_WAIT=1 "$deps" > "$work/out" 2>&1 || status=$?
[ "$status" -eq 100 ] || fail "waited for ever or ended with $status"
echo "ok"
