# Sourced by the scripts that test the Windows installers under Wine, after they set $wine
# (scripts/windows/wine.sh), $prefix, the Wine prefix the packages go into, and $log, the file msiexec
# writes its verbose log to.

# Wine takes / for the start of an option: packages are named by their Z: paths.
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# msiexec UI /i|/x PACKAGE|PRODUCT-CODE [PROPERTY=VALUE...] at the UI level qn (none), qr
# (reduced) or full (as a double-click starts it), with a verbose log in $log. What Wine shows
# at full UI is the package's own dialogs, of which it has none; an error, though, would wait
# for a click in a message box, hence the time limit.
msiexec() {
    local level=() action=$2 target=$3
    [[ $1 == full ]] || level=("/$1")
    [[ $target == "{"* ]] || target=$(windows_path "$target")
    shift 3
    timeout 300 "$wine" "$prefix" msiexec "$action" "$target" "${level[@]}" '/l*v' "$(windows_path "$log")" "$@"
}

# The keys of the products of ours that Windows Installer has registered, 64-bit and 32-bit
# ones, in Add/Remove Programs.
arp_keys() {
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
        "$wine" "$prefix" reg query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | awk '/^HKEY_/ { key = $0 } /DisplayName *REG_SZ *KORVEX Remote$/ { print key }'
}
products() {
    arp_keys | wc -l
}
