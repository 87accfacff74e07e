// Writes compact copies of JSON files for the install: the same values in the
// same key order, without the indentation and line breaks the checked-in
// files keep for review.
//
//   compact_json SOURCE_DIR OUTPUT_DIR RELATIVE_PATH...
//
// Each SOURCE_DIR/RELATIVE_PATH becomes OUTPUT_DIR/RELATIVE_PATH. A file that
// does not parse stops the build with its name and the parser's message.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

bool Compact(const std::filesystem::path& from, const std::filesystem::path& to) {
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: compact_json SOURCE_DIR OUTPUT_DIR RELATIVE_PATH...\n");
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path output = argv[2];
    bool ok = true;
    for (int i = 3; i < argc; ++i) ok = Compact(source / argv[i], output / argv[i]) && ok;
    return ok ? 0 : 1;
}
