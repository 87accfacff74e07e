// Writes compact copies of JSON files for the install: the same values in the
// same key order, without the indentation and line breaks the checked-in
// files keep for review; with --gzip also gzip-compressed (under the same
// name: the scene loader reads either).
//
//   compact_json [--gzip] SOURCE_DIR OUTPUT_DIR RELATIVE_PATH...
//
// Each SOURCE_DIR/RELATIVE_PATH becomes OUTPUT_DIR/RELATIVE_PATH, the same
// bytes on every run. A file that does not parse stops the build with its name
// and the parser's message.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <zlib.h>
#include <nlohmann/json.hpp>

namespace {

/// `data` as one gzip member, with no file name and no time in its header, so
/// the same text always gives the same bytes. Empty on a zlib failure.
std::string Gzip(const std::string& data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const bool ok = deflate(&stream, Z_FINISH) == Z_STREAM_END;
    out.resize(ok ? stream.total_out : 0);
    deflateEnd(&stream);
    return out;
}

bool Compact(const std::filesystem::path& from, const std::filesystem::path& to, bool gzip) {
    std::ifstream in(from, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "compact_json: %s: cannot read\n", from.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string compact;
    try {
        // Ordered, so the keys keep the order they were written in.
        compact = nlohmann::ordered_json::parse(text.str()).dump();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "compact_json: %s: %s\n", from.c_str(), e.what());
        return false;
    }
    if (gzip) {
        compact = Gzip(compact);
        if (compact.empty()) {
            std::fprintf(stderr, "compact_json: %s: cannot compress\n", from.c_str());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(to.parent_path(), ec);
    // Written beside the target first, so a reader never sees half a file.
    std::filesystem::path temp = to;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(compact.data(), static_cast<std::streamsize>(compact.size()));
        if (!out) {
            std::fprintf(stderr, "compact_json: %s: cannot write\n", temp.c_str());
            return false;
        }
    }
    std::filesystem::rename(temp, to, ec);
    if (ec) {
        std::fprintf(stderr, "compact_json: %s: %s\n", to.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool gzip = argc > 1 && std::string(argv[1]) == "--gzip";
    const int first = gzip ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: compact_json [--gzip] SOURCE_DIR OUTPUT_DIR RELATIVE_PATH...\n");
        return 2;
    }
    const std::filesystem::path source = argv[first];
    const std::filesystem::path output = argv[first + 1];
    bool ok = true;
    for (int i = first + 2; i < argc; ++i) ok = Compact(source / argv[i], output / argv[i], gzip) && ok;
    return ok ? 0 : 1;
}
