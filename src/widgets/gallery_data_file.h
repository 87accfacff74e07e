// The widgets gallery's key:value file: five fields of each kind the
// importer-exporter reads, kept in the preference store under gallery/data/.
// An import reads every field into a temporary first and stores them only
// when all of them read, so a bad line changes nothing; its error names the
// file, the line and the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "widgets/zorvik_data_importer_exporter.h"

class GalleryDataFile : public ZorvikDataImporterExporter {
public:
    struct Values {
        std::string name = "Corsavo";
        int32_t count = 3;
        float ratio = 0.25f;
        engine::Color tint{1, 0.5f, 0, 1};
        bool on = true;
    };

    static constexpr const char* PREFIX = "gallery/data/";

    /// The stored values, or the defaults for those not stored.
    static Values Stored();
    static void Store(const Values& values);

    /// The file's text; "" with `error` when a value cannot be written.
    std::string Export(const Values& values, std::string& error);
    /// Reads `text` (the bytes of `file`) into `out`; false with
    /// "file: line N: key: problem" in `error`, leaving `out` as it was.
    bool Import(std::string_view text, const std::string& file, Values& out, std::string& error);

    /// Writes the stored values to `path` through a temporary file; false with `error`.
    bool ExportFile(const std::string& path, std::string& error);
    /// Reads `path` and stores its values; false with `error`, storing nothing.
    bool ImportFile(const std::string& path, std::string& error);

    /// One line for the readout: "Corsavo, 3, 0.25, FF8000FF, on".
    static std::string Summary(const Values& values);
};
