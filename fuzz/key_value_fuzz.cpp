// The key:value importer: any bytes read as an import either apply every field
// or change nothing, and the binary readers never read past their input.
#include <vector>

#include "fuzz_target.h"
#include "widgets/gallery_data_file.h"

namespace {

// The binary readers are protected: opened up here, as for a subclass.
class Reader : public GalleryDataFile {
public:
    static void Binary(const uint8_t* data, size_t size) {
        BinaryReader reader(std::span<const uint8_t>(data, size));
        while (!reader.Failed() && reader.Remaining() > 0) {
            int32_t count = ReadIntBigEndianFromBinary(reader);
            (void)ReadStringFromBinary(reader, count % 64);
            (void)HexStringFromBytes(ReadBytesFromBinary(reader, count % 7));
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GalleryDataFile::Values before;
    GalleryDataFile::Values values = before;
    GalleryDataFile file;
    std::string error;
    if (!file.Import(fuzz::Text(data, size), "fuzz.txt", values, error)) {
        if (error.empty() || values.name != before.name || values.count != before.count) std::abort();
    } else {
        // What was read writes back and reads again as the same values.
        std::string written = file.Export(values, error);
        GalleryDataFile::Values again;
        if (!written.empty() && (!file.Import(written, "again.txt", again, error) || again.name != values.name ||
                                 again.count != values.count || again.on != values.on)) {
            std::abort();
        }
    }
    Reader::Binary(data, size);
    return 0;
}
