/*
 * Moves the five gallery values between the preference store, key:value text and a file on disk.
 * ExportFile reads the store through Stored and writes what Export returns; ImportFile runs the
 * other way, through Import to Store. Export writes the fields in the order in which Import reads
 * them, and the two must stay in step, as must the keys and text forms of Stored and Store.
 */
#include "widgets/gallery_data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/pref_store.h"
#include "engine/core/world.h"
#include "widgets/conversions.h"

namespace {

constexpr int64_t MAX_FILE_BYTES = int64_t{1024} * 1024;

std::string Key(const char* field) { return std::string(GalleryDataFile::PREFIX) + field; }

}  // namespace

GalleryDataFile::Values GalleryDataFile::Stored() {
    const engine::PrefStore& prefs = engine::World::Current().Prefs();
    Values v;
    v.name = prefs.GetString(Key("name"), v.name);
    v.count = prefs.GetInt(Key("count"), v.count);
    Conversions::ParseFloat(prefs.GetString(Key("ratio")), v.ratio);
    std::string tint = prefs.GetString(Key("tint"));
    if (!tint.empty()) {
        size_t from = 0;
        // The store keeps the colour without its key, so the key is put back to let the field
        // reader parse it; `v.tint` is both fallback and target.
        std::string line = "tint:" + tint;
        ReadNextFieldFromData(line, "tint", from, v.tint, v.tint);
    }
    // An absent key keeps the default of true; a present one is true for "yes" alone.
    if (prefs.HasKey(Key("on"))) v.on = prefs.GetString(Key("on")) == "yes";
    return v;
}

void GalleryDataFile::Store(const Values& values) {
    engine::PrefStore& prefs = engine::World::Current().Prefs();
    GalleryDataFile codec;
    std::string tint = codec.KeyValueToString("tint", values.tint);
    prefs.SetString(Key("name"), values.name);
    prefs.SetInt(Key("count"), values.count);
    prefs.SetString(Key("ratio"), Conversions::FloatToString(values.ratio));
    // Cuts "tint:FF8000FF" after its colon, at index 4, leaving "FF8000FF"; Stored expects that
    // bare form.
    prefs.SetString(Key("tint"), tint.substr(tint.find(':') + 1));
    prefs.SetString(Key("on"), values.on ? "yes" : "no");
}

std::string GalleryDataFile::Export(const Values& values, std::string& error) {
    // Errors gather on the object during the conversions below, so one left from an earlier call
    // has to go first.
    ClearExportError();
    std::string text = CreatePair(APP_KEY_ID, "corsavo-widgets");
    for (const std::string& line : {KeyValueToString("name", std::string_view(values.name)),
                                    KeyValueToString("count", values.count), KeyValueToString("ratio", values.ratio),
                                    KeyValueToString("tint", values.tint), KeyValueToString("on", values.on)}) {
        text += line + std::string(DATA_LINE_SEPARATOR);
    }
    // Checked once all the fields have been converted; the empty text is what ExportFile takes for
    // failure.
    if (!ExportError().empty()) {
        error = ExportError();
        return "";
    }
    return text;
}

bool GalleryDataFile::Import(std::string_view raw, const std::string& file, Values& out, std::string& error) {
    const std::string text = PrepareImportText(raw);
    // Starts as a copy of `out` and goes back only after the last field, so each early return
    // leaves `out` alone.
    Values read = out;
    size_t from = 0;
    auto fail = [&](size_t lineStart, const char* key, const char* problem) {
        error = file + ": line " + std::to_string(LineNumberAt(text, lineStart)) + ": " + key + ": " + problem;
        return false;
    };
    // `at` keeps the offset at which a read began, because the reader may move `from` before the
    // failure is reported.
    size_t at = from;
    std::string app;
    if (!ReadNextFieldFromData(text, APP_KEY_ID, from, app, "") || app != "corsavo-widgets") {
        return fail(at, APP_KEY_ID.data(), "expected app:corsavo-widgets");
    }
    at = from;
    if (!ReadNextFieldFromData(text, "name", from, read.name, "")) return fail(at, "name", "expected name:TEXT");
    at = from;
    if (!ReadNextFieldFromData(text, "count", from, read.count, 0)) {
        return fail(at, "count", "expected a whole 32-bit number");
    }
    at = from;
    if (!ReadNextFieldFromData(text, "ratio", from, read.ratio, 0.0f)) return fail(at, "ratio", "expected a number");
    at = from;
    if (!ReadNextFieldFromData(text, "tint", from, read.tint, engine::Color{})) {
        return fail(at, "tint", "expected a colour as RRGGBBAA or RRGGBB");
    }
    at = from;
    if (!ReadNextFieldFromData(text, "on", from, read.on, false)) return fail(at, "on", "expected true or false");
    out = read;
    return true;
}

bool GalleryDataFile::ExportFile(const std::string& path, std::string& error) {
    std::string text = Export(Stored(), error);
    if (text.empty()) return false;
    // The text goes to a neighbour of `path` first, so a failed write leaves the old file whole.
    const std::string temporary = path + ".part";
    {
        std::ofstream outFile(temporary, std::ios::binary | std::ios::trunc);
        outFile << text;
        // Pushes buffered bytes out so that a failed write shows in the stream's state at the
        // check.
        outFile.flush();
        if (!outFile) {
            error = "cannot write " + temporary + ": " + std::strerror(errno);
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    // The inner block has closed the stream by now, so the file is complete before it takes the
    // final name.
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        error = "cannot replace " + path + ": " + ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

bool GalleryDataFile::ImportFile(const std::string& path, std::string& error) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    // Ruled out before opening: reading a pipe could block and a device might never end. A file of
    // exactly 1048576 bytes passes.
    if (!S_ISREG(info.st_mode) || info.st_size > MAX_FILE_BYTES) {
        error = path + ": not a regular file of at most 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) {
        error = path + ": cannot be read";
        return false;
    }
    Values values = Stored();
    if (!Import(bytes.str(), path, values, error)) return false;
    Store(values);
    return true;
}

std::string GalleryDataFile::Summary(const Values& values) {
    GalleryDataFile codec;
    std::string tint = codec.KeyValueToString("tint", values.tint);
    return values.name + ", " + std::to_string(values.count) + ", " + Conversions::FloatToString(values.ratio) + ", " +
           tint.substr(tint.find(':') + 1) + ", " + (values.on ? "on" : "off");
}
