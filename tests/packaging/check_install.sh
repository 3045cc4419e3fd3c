#!/usr/bin/env bash
# Installs a build into a throw-away DESTDIR and checks every file.
# Usage: check_install.sh BUILD_DIR APP_ID
set -euo pipefail
. "$(dirname "$0")/tree_checks.sh"

build="$1" app_id="$2"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$stage.log" 2>&1 || { cat "$stage.log"; fail "cmake --install failed"; }
rm -f "$stage.log"
check_tree "$stage/usr" "$app_id"
stray="$(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name usr)"
[ -z "$stray" ] || fail "installed outside the prefix: $stray"
echo "install tree complete and valid"
