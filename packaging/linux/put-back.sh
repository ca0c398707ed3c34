# Puts a catalogue kept aside back where nothing stands in its place; something there is kept too,
# and the catalogue stays aside, which the next step that would put one aside reports. On removal
# dpkg has taken away the program's folder once it was empty: the catalogue stays until the
# purge, so the folder is made again for it.
put_back() {
    if exists "$aside"; then
        if exists "$catalogue"; then
            echo "korvex-remote: $catalogue is there already, so the catalogue kept aside stays" \
                "in $aside" >&2
        else
            mkdir -p "$folder"
            move "$aside" "$catalogue" || exit 1
            rmdir "$aside_folder" 2>/dev/null || true
        fi
    fi
}
