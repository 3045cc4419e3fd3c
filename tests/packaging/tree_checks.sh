# Checks shared by the install and the package test: every installed file is
# there and passes its format's own validator. Sourced; defines check_tree.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need_tool() {
    command -v "$1" >/dev/null 2>&1 || fail "$1 is missing (package $2): run scripts/deps.sh"
}

# Width and height of a PNG from its header.
png_size() {
    local bytes
    bytes=($(od -An -tu1 -j16 -N8 "$1"))
    echo "$(((bytes[0] << 24) + (bytes[1] << 16) + (bytes[2] << 8) + bytes[3]))x$(((bytes[4] << 24) + (bytes[5] << 16) + (bytes[6] << 8) + bytes[7]))"
}

# check_tree PREFIX_DIR APP_ID: PREFIX_DIR is the staged /usr (or other prefix).
check_tree() {
    local root="$1" app_id="$2"
    need_tool desktop-file-validate desktop-file-utils
    need_tool appstreamcli appstream
    need_tool groff groff-base

    [ -x "$root/bin/kelvane" ] || fail "bin/kelvane missing or not executable"

    local desktop="$root/share/applications/$app_id.desktop"
    [ -f "$desktop" ] || fail "desktop entry $desktop missing"
    desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
    grep -qx "Exec=kelvane" "$desktop" || fail "desktop entry does not start kelvane"
    grep -qx "Icon=kelvane" "$desktop" || fail "desktop entry does not name the icon kelvane"

    local metainfo="$root/share/metainfo/$app_id.metainfo.xml"
    [ -f "$metainfo" ] || fail "AppStream metainfo $metainfo missing"
    appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        || fail "metainfo does not launch the desktop entry $app_id.desktop"

    local size png
    for size in 48 128 256; do
        png="$root/share/icons/hicolor/${size}x${size}/apps/kelvane.png"
        [ -f "$png" ] || fail "icon $png missing"
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "icon $png is $(png_size "$png"), not ${size}x${size}"
    done
    local svg="$root/share/icons/hicolor/scalable/apps/kelvane.svg"
    [ -f "$svg" ] || fail "scalable icon $svg missing"
    grep -q "<svg " "$svg" || fail "$svg is not an SVG"

    local qm="$root/share/kelvane/translations/Kelvane_de.qm"
    [ -f "$qm" ] || fail "translation $qm missing"
    [ "$(od -An -tx1 -N4 "$qm" | tr -d ' ')" = "3cb86418" ] || fail "$qm is not a compiled translation"

    local man="$root/share/man/man1/kelvane.1.gz"
    [ -f "$man" ] || fail "manual page $man missing"
    local warnings
    warnings="$(gzip -dc "$man" | groff -man -Tutf8 -ww -z 2>&1)" || fail "groff cannot render $man"
    [ -z "$warnings" ] || fail "groff warns about $man: $warnings"
    local option
    for option in '^\.B 24fps$' '^\.BI p X$' '^\.B noartnet$' '^\.B headless$' '^\.BI "import " FILE$' \
        '^\.B osc$' '^\.BI "oscport " N$' '^\.BI "oscfrom " LIST$' '^\.SH FILES$'; do
        gzip -dc "$man" | grep -q "$option" || fail "manual page lacks $option"
    done

    local unit="$root/lib/systemd/user/kelvane.service"
    [ -f "$unit" ] || fail "user service $unit missing"
    grep -qE "^ExecStart=/.*/kelvane headless$" "$unit" || fail "$unit does not start kelvane headless"
    grep -qx "WantedBy=default.target" "$unit" || fail "$unit cannot be enabled for the user"

    local copyright="$root/share/doc/kelvane/copyright"
    [ -f "$copyright" ] || fail "copyright file $copyright missing"
    head -n1 "$copyright" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        || fail "copyright file is not in the machine-readable format"
    grep -q "^Files: \*$" "$copyright" || fail "copyright file has no Files: * paragraph"
}
