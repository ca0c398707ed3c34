// The catalogue beside the program is the user's to change or replace. The package ships a sample,
// lista.dat.sample; PlaceCatalogue copies it to lista.dat only where there is no catalogue, and
// RemoveSampleCatalogue takes lista.dat away on removal only while it is still the sample. An
// upgrade removes the earlier version first: an unchanged sample goes and this version's takes
// its place, a catalogue of the user's own stays through upgrades, reinstalls and removal.
// Deferred actions of the package; each gets the program's folder as CustomActionData.

function catalogueFiles() {
    var folder = Session.Property("CustomActionData");
    return { catalogue: folder + "lista.dat", sample: folder + "lista.dat.sample" };
}

function PlaceCatalogue() {
    var files = catalogueFiles();
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    if (!fso.FileExists(files.catalogue))
        fso.CopyFile(files.sample, files.catalogue);
    return 1;
}

// Byte for byte: same size, and the same contents read as UTF-16 units, which maps bytes to
// units one to one whatever the system's code page (an odd size, whose last byte would be left
// out, never counts as the same).
function sameBytes(fso, first, second) {
    var size = fso.GetFile(first).Size;
    if (size != fso.GetFile(second).Size || size % 2 != 0)
        return false;
    if (size == 0)
        return true;
    var contents = function (path) {
        var stream = fso.OpenTextFile(path, 1 /* reading */, false, -1 /* UTF-16 */);
        var text = stream.ReadAll();
        stream.Close();
        return text;
    };
    return contents(first) === contents(second);
}

// A catalogue that cannot be read or deleted (held open, say) stays: keeping it is always safe,
// and the removal goes on.
function RemoveSampleCatalogue() {
    var files = catalogueFiles();
    var fso = new ActiveXObject("Scripting.FileSystemObject");
    try {
        if (fso.FileExists(files.catalogue) && fso.FileExists(files.sample)
            && sameBytes(fso, files.catalogue, files.sample))
            fso.DeleteFile(files.catalogue);
    } catch (error) {
    }
    return 1;
}
