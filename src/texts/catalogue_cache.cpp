// Writing a read catalogue to a file of its own and reading it back.
#include "texts/catalogue_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/build_info.h"
#include "engine/core/file_io.h"
#include "engine/render/svg_raster_cache.h"

namespace {

namespace fs = std::filesystem;

// Turns a parsed catalogue and its load errors into a flat run of bytes behind a fixed header, and
// turns such a file back into the same objects. Store and Find both name the file through
// EntryPath, so equal contents, file, syntax and build id meet at one path, and both do nothing
// until SetFolder has given a folder. The Writer calls and the Reader calls must match field for
// field, since the payload carries no field names. Find gives nullopt at the first check that
// fails, so the caller parses afresh.
constexpr std::array<char, 8> MAGIC{'C', 'T', 'X', 'T', 'C', 'A', 'T', '\n'};
constexpr uint32_t FORMAT_VERSION = 1;
// Larger entries are not trusted: the catalogues are tens of kilobytes.
constexpr uint64_t MAX_PAYLOAD = uint64_t{64} << 20;

// Goes to disk as raw memory and comes back the same way, so member order, sizes and byte order
// are the file format. A change here, or in the payload layout, needs a new FORMAT_VERSION.
struct EntryHeader {
    std::array<char, 8> magic = MAGIC;
    uint32_t version = FORMAT_VERSION;
    // Fills the four bytes after version, which puts key at offset 16 without hidden padding.
    uint32_t unused = 0;
    uint64_t key = 0;
    uint64_t payloadSize = 0;
    uint64_t payloadHash = 0;
};
// 8 + 4 + 4 + 8 + 8 + 8 = 40, so the check holds only while there is no padding.
static_assert(sizeof(EntryHeader) == 40);

std::string& FolderSetting() {
    static std::string folder;
    return folder;
}

/// One number for everything the parse depended on.
uint64_t Key(std::string_view contents, const std::string& file, TextCatalogue::Syntax syntax) {
    const std::string& build = engine::ExecutableBuildId();
    // The line breaks keep the parts apart: without them file "a1" with syntax 2 and file "a" with
    // syntax 12 would both read "a12".
    std::string material = build + '\n' + file + '\n' + std::to_string(static_cast<int>(syntax)) + '\n';
    const uint64_t contentHash = engine::ContentHash(contents);
    material.append(reinterpret_cast<const char*>(&contentHash), sizeof contentHash);
    return engine::ContentHash(material);
}

/// The start of the names of every entry for this file and syntax, whatever
/// its bytes or the program: a new entry replaces the ones before it.
std::string SourcePrefix(const std::string& file, TextCatalogue::Syntax syntax) {
    // Six characters, sixteen hex digits, a dash and the terminator take 24 bytes.
    char prefix[40];
    std::snprintf(
        prefix, sizeof prefix, "texts-%016llx-",
        static_cast<unsigned long long>(engine::ContentHash(file + '\n' + std::to_string(static_cast<int>(syntax)))));
    return prefix;
}

class Writer {
public:
    void U8(uint8_t v) { bytes.push_back(static_cast<char>(v)); }
    void U32(uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void U64(uint64_t v) { bytes.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void Text(std::string_view s) {
        // The length goes first in four bytes, because the text may hold any byte and so has no
        // end mark.
        U32(static_cast<uint32_t>(s.size()));
        bytes.append(s);
    }
    std::string bytes;
};

// Walks a view it does not own, so the payload must outlive it. `at` never passes the end, which
// is why bytes.size() - at cannot wrap around.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}
    bool U8(uint8_t& v) { return Raw(&v, sizeof v); }
    bool U32(uint32_t& v) { return Raw(&v, sizeof v); }
    bool U64(uint64_t& v) { return Raw(&v, sizeof v); }
    bool Text(std::string& s) {
        uint32_t size = 0;
        // U32 has already moved `at` when the right side is evaluated, so the size is compared
        // with what follows the length: in a 10-byte payload a first length of 7 fails, as 6 bytes
        // are left.
        if (!U32(size) || size > bytes.size() - at) return false;
        s.assign(bytes.substr(at, size));
        at += size;
        return true;
    }
    /// A count of items each at least `smallest` bytes long that the rest can hold.
    bool Count(uint32_t& n, size_t smallest) { return U32(n) && n <= (bytes.size() - at) / smallest; }
    bool AtEnd() const { return at == bytes.size(); }

private:
    bool Raw(void* into, size_t size) {
        if (size > bytes.size() - at) return false;
        // Copied instead of read through a pointer, since fields are packed and a U32 after a U8
        // may start at an odd offset.
        std::memcpy(into, bytes.data() + at, size);
        at += size;
        return true;
    }
    std::string_view bytes;
    size_t at = 0;
};

void WriteRow(Writer& out, const TextCatalogue::Row& row) {
    out.U8(static_cast<uint8_t>(row.kind));
    // No count is written for cellOf; ReadRow relies on the row's own number of elements being the
    // same.
    for (uint8_t cell : row.cellOf) out.U8(cell);
    out.U32(static_cast<uint32_t>(row.cells.size()));
    for (const auto& cell : row.cells) {
        out.U32(static_cast<uint32_t>(cell.size()));
        for (const TextCatalogue::Template& t : cell) {
            out.Text(t.plain);
            out.U64(t.literalSize);
            out.U32(static_cast<uint32_t>(t.pieces.size()));
            for (const TextCatalogue::Piece& p : t.pieces) {
                out.U8(static_cast<uint8_t>(p.kind));
                out.Text(p.value);
            }
        }
    }
}

bool ReadRow(Reader& in, TextCatalogue::Row& row) {
    uint8_t kind = 0;
    // Checked before the cast, with Consent taken as the highest kind; a kind added after it would
    // be refused here until this bound moves.
    if (!in.U8(kind) || kind > static_cast<uint8_t>(TextCatalogue::RowKind::Consent)) return false;
    row.kind = static_cast<TextCatalogue::RowKind>(kind);
    for (uint8_t& cell : row.cellOf) {
        if (!in.U8(cell)) return false;
    }
    uint32_t cells = 0;
    // A cell takes at least its 4-byte template count. Zero cells is refused because cellOf could
    // then point at nothing.
    if (!in.Count(cells, 4) || cells == 0) return false;
    row.cells.resize(cells);
    for (auto& cell : row.cells) {
        uint32_t templates = 0;
        // The smallest template is 16 bytes: 4 for the length of plain, 8 for literalSize and 4
        // for the piece count. The bound keeps a wrong count from causing a huge resize.
        if (!in.Count(templates, 16)) return false;
        cell.resize(templates);
        for (TextCatalogue::Template& t : cell) {
            uint64_t literalSize = 0;
            uint32_t pieces = 0;
            // A piece takes at least 5 bytes, one for its kind and four for the length of its
            // value.
            if (!in.Text(t.plain) || !in.U64(literalSize) || !in.Count(pieces, 5)) return false;
            t.literalSize = literalSize;
            t.pieces.resize(pieces);
            for (TextCatalogue::Piece& p : t.pieces) {
                uint8_t pieceKind = 0;
                if (!in.U8(pieceKind) || pieceKind > static_cast<uint8_t>(TextCatalogue::PieceKind::LinkText) ||
                    !in.Text(p.value)) {
                    return false;
                }
                p.kind = static_cast<TextCatalogue::PieceKind>(pieceKind);
            }
        }
    }
    // Every language's cell must be one the row has.
    for (uint8_t cell : row.cellOf) {
        // With two cells only 0 and 1 pass.
        if (cell >= row.cells.size()) return false;
    }
    return true;
}

}  // namespace

void CatalogueCache::SetFolder(std::string folder) { FolderSetting() = std::move(folder); }

const std::string& CatalogueCache::Folder() { return FolderSetting(); }

std::string CatalogueCache::EntryPath(std::string_view contents, const std::string& file,
                                      TextCatalogue::Syntax syntax) {
    // An empty path is the sign for "no cache" that Find and Store both test.
    if (Folder().empty() || engine::ExecutableBuildId().empty()) return "";
    char name[80];
    std::snprintf(name, sizeof name, "%s%016llx.catalogue", SourcePrefix(file, syntax).c_str(),
                  static_cast<unsigned long long>(Key(contents, file, syntax)));
    return (fs::path(Folder()) / name).string();
}

std::optional<TextCatalogue::LoadResult> CatalogueCache::Find(std::string_view contents, const std::string& file,
                                                              TextCatalogue::Syntax syntax) {
    const std::string path = EntryPath(contents, file, syntax);
    if (path.empty()) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    engine::FdCloser closer(fd);
    EntryHeader header;
    struct stat info {};
    // The order matters: the header is read before its fields are compared, and payloadSize is
    // bounded before it sizes the string below. The file must be exactly as long as the header
    // says, so a payloadSize of 1000 needs 1040 bytes.
    if (!engine::ReadExactly(fd, &header, sizeof header) || header.magic != MAGIC || header.version != FORMAT_VERSION ||
        header.key != Key(contents, file, syntax) || header.payloadSize > MAX_PAYLOAD || ::fstat(fd, &info) != 0 ||
        static_cast<uint64_t>(info.st_size) != sizeof header + header.payloadSize) {
        return std::nullopt;
    }
    std::string payload(header.payloadSize, '\0');
    if (!engine::ReadExactly(fd, payload.data(), payload.size()) ||
        engine::ContentHash(payload) != header.payloadHash) {
        return std::nullopt;
    }

    Reader in(payload);
    auto catalogue = std::make_shared<TextCatalogue>();
    uint32_t rows = 0;
    if (!in.Count(rows, 4)) return std::nullopt;
    catalogue->ids.reserve(rows);
    catalogue->rows.reserve(rows);
    for (uint32_t i = 0; i < rows; ++i) {
        std::string id;
        TextCatalogue::Row row;
        // Refusing empty and repeated ids keeps ids and rows the same length, which Store demands
        // too.
        if (!in.Text(id) || id.empty() || !ReadRow(in, row) || catalogue->rows.contains(id)) return std::nullopt;
        // The copy comes before the move; the other way round, ids would receive a moved-from
        // string.
        catalogue->ids.push_back(id);
        catalogue->rows.emplace(std::move(id), std::move(row));
    }
    uint32_t errors = 0;
    // Three text lengths of four bytes make 12 the least an error can take.
    if (!in.Count(errors, 12)) return std::nullopt;
    std::vector<engine::DataError> found;
    found.reserve(errors);
    for (uint32_t i = 0; i < errors; ++i) {
        std::string errorFile;
        std::string pointer;
        std::string message;
        if (!in.Text(errorFile) || !in.Text(pointer) || !in.Text(message)) return std::nullopt;
        found.emplace_back(std::move(errorFile), std::move(pointer), std::move(message));
    }
    // Bytes left over mean the payload does not have the layout read above.
    if (!in.AtEnd()) return std::nullopt;
    return TextCatalogue::LoadResult{std::move(catalogue), std::move(found)};
}

bool CatalogueCache::Store(std::string_view contents, const std::string& file, TextCatalogue::Syntax syntax,
                           const TextCatalogue::LoadResult& result) {
    const std::string path = EntryPath(contents, file, syntax);
    // A differing count would mean ids and rows do not pair up, and only rows reached through ids
    // are written.
    if (path.empty() || result.catalogue == nullptr || result.catalogue->ids.size() != result.catalogue->rows.size()) {
        return false;
    }
    Writer out;
    out.U32(static_cast<uint32_t>(result.catalogue->ids.size()));
    for (const std::string& id : result.catalogue->ids) {
        out.Text(id);
        WriteRow(out, result.catalogue->rows.at(id));
    }
    out.U32(static_cast<uint32_t>(result.errors.size()));
    for (const engine::DataError& e : result.errors) {
        out.Text(e.File());
        out.Text(e.Pointer());
        out.Text(e.Message());
    }
    EntryHeader header;
    header.key = Key(contents, file, syntax);
    // Filled in after the payload is complete, since size and hash cover all of it.
    header.payloadSize = out.bytes.size();
    header.payloadHash = engine::ContentHash(out.bytes);

    std::error_code ignored;
    fs::create_directories(Folder(), ignored);
    // Replaced whole, so a reader sees a whole entry or none, even with two games starting at once.
    const bool written = engine::ReplaceFile(path, [&](std::FILE* f) {
        return std::fwrite(&header, sizeof header, 1, f) == 1 &&
               std::fwrite(out.bytes.data(), 1, out.bytes.size(), f) == out.bytes.size();
    });
    if (!written) return false;
    // The entries this one replaces (an older file, another build) go, so
    // that rebuilding the program does not pile them up.
    const std::string prefix = SourcePrefix(file, syntax);
    const std::string kept = fs::path(path).filename().string();
    // The error_code overloads keep a failing folder from throwing. A failed remove does not end
    // the walk, because increment sets the code anew.
    for (fs::directory_iterator it(Folder(), ignored), end; !ignored && it != end; it.increment(ignored)) {
        const std::string name = it->path().filename().string();
        if (name != kept && name.starts_with(prefix) && name.ends_with(".catalogue")) fs::remove(it->path(), ignored);
    }
    return true;
}
