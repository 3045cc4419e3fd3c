#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any is missing.
# The one list of build and test dependencies.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libglib2.0-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools libgl-dev
    qt6-translations-l10n
    libjack-jackd2-dev libasound2-dev libltc-dev jackd2
    iproute2 util-linux
    xvfb xdotool
    dpkg-dev desktop-file-utils appstream groff-base
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive

# Another apt (an unattended upgrade, a second build) may hold the package
# lists or dpkg: wait for it instead of giving up. apt itself waits for the
# dpkg lock (DPkg::Lock::Timeout), but not for the lists lock of an update.
lock_wait_seconds="${KELVANE_APT_LOCK_WAIT:-900}"
apt_waiting() {
    local deadline=$((SECONDS + lock_wait_seconds)) output status said=0
    while :; do
        status=0
        output="$("${sudo[@]}" apt-get -o DPkg::Lock::Timeout="$lock_wait_seconds" "$@" 2>&1)" || status=$?
        printf '%s\n' "$output"
        [ "$status" -eq 0 ] && return 0
        if ! grep -qE 'Could not get lock|Unable to lock|Unable to acquire the dpkg frontend lock' <<<"$output" \
            || [ "$SECONDS" -ge "$deadline" ]; then
            return "$status"
        fi
        if [ "$said" -eq 0 ]; then
            echo "Another apt holds the package lock; waiting for it (at most ${lock_wait_seconds} s)..."
            said=1
        fi
        sleep "${KELVANE_APT_LOCK_RETRY_SECONDS:-5}"
    done
}

apt_waiting update -q
apt_waiting install -y -q --no-install-recommends "${missing[@]}"
