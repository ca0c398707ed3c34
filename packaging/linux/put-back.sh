# Puts a catalogue kept aside back where nothing stands in its place; something there is kept too,
# and the catalogue stays aside, which the next step that would put one aside reports.
put_back() {
    if exists "$aside"; then
        if exists "$catalogue"; then
            echo "korvex-remote: $catalogue is there already, so the catalogue kept aside stays" \
                "in $aside" >&2
        else
            mv -T "$aside" "$catalogue"
            rmdir "$aside_folder" 2>/dev/null || true
        fi
    fi
}
