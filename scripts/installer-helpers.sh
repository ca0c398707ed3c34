# Sourced by the scripts that test the Windows installers under Wine, after they set $wine
# (scripts/wine.sh) and $prefix, the Wine prefix the packages go into.

# Wine takes / for the start of an option: packages are named by their Z: paths.
windows_path() {
    local path=$1
    echo "Z:${path//\//\\}"
}

# msiexec /i|/x PACKAGE [PROPERTY=VALUE...], without any user interface.
msiexec() {
    local action=$1 package=$2
    shift 2
    "$wine" "$prefix" msiexec "$action" "$(windows_path "$package")" /qn "$@"
}

# How many products of ours Windows Installer has registered, 64-bit and 32-bit ones.
products() {
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
        "$wine" "$prefix" reg query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null
    done | tr -d '\r' | grep -c 'DisplayName *REG_SZ *KORVEX Remote$' || true
}
