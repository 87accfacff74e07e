// The game's persistent preferences: strings and 32-bit integers under keys
// such as "settings/sound", kept in one SQLite file in the data folder. Every
// write reaches the disk before the call returns, so a crash or a power cut
// never loses a setting the game already reported as saved; reads never touch
// the disk. The exception is a batch (PrefStore::Batch) for the start-up's
// handful of writes, which are written together without waiting for the disk.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Owns its database connection; one thread at a time, one process per file.
class PrefStore {
public:
    struct Entry {
        std::string key;
        enum class Type { String, Int } type = Type::String;
        std::string text;    // empty for an Int
        int32_t number = 0;  // 0 for a String
    };

    /// Opens or creates the store at `path`. A file that is not a usable store
    /// is renamed to "<path>.corrupt-<UTC time>" with its journal files, one
    /// error line says so, and a fresh store takes its place. nullptr (with an
    /// error line) when no store can be written at `path`, e.g. an unwritable
    /// folder or a disk error, in which case the existing file is left alone.
    static std::unique_ptr<PrefStore> Open(const std::string& path);
    /// A store that forgets everything when destroyed; Path() is ":memory:".
    static std::unique_ptr<PrefStore> OpenInMemory();

    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    bool HasKey(std::string_view key) const { return values.find(key) != values.end(); }
    /// `fallback` when the key is absent or holds an integer.
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    /// `fallback` when the key is absent or holds a string.
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const;

    /// These replace any earlier value of either type. False, with an error
    /// line, when the disk refused the write; the store then still reads the
    /// old value, as the file does.
    bool SetString(std::string_view key, std::string_view value);
    bool SetInt(std::string_view key, int32_t value);
    /// True when the key is gone afterwards, including when it never existed.
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    /// Groups the writes made while it lives into one transaction, written
    /// when it ends (or at Commit), without waiting for the disk: once it
    /// ended they survive the game's crash, and a power cut once the system
    /// has flushed its cache or the next single write was synced. Meant for
    /// writes that can be made again, like the start-up's. Reads see each
    /// write at once. Batches nest; only the outermost one writes. A crash
    /// before the end loses the batch's writes, never more; when the disk
    /// refuses the batch, an error line says so and the store reads what the
    /// file holds again.
    class Batch {
    public:
        explicit Batch(PrefStore& store);
        ~Batch() { Commit(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        /// Writes the batch now; false (reported) when the disk refused it.
        /// Later writes are each their own again.
        bool Commit();

    private:
        PrefStore* store;
    };

    /// Every key with its value, sorted by key bytes.
    std::vector<Entry> Entries() const;
    const std::string& Path() const { return path; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using Value = std::variant<std::string, int32_t>;
    using ValueMap = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    struct OpenFailure;

    PrefStore(std::string path, sqlite3* db) : path(std::move(path)), db(db) {}
    static std::unique_ptr<PrefStore> TryOpen(const std::string& path, const std::string& fileName,
                                              OpenFailure& failure);
    /// Runs one bound statement as its own transaction and unbinds it.
    bool Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key);
    void BeginBatch();
    bool EndBatch();
    /// Reads every value the file holds again; false when it cannot be read.
    bool Reload();
    template <class T>
    bool Set(std::string_view key, T value);

    std::string path;
    sqlite3* db;
    sqlite3_stmt* setValue = nullptr;
    sqlite3_stmt* deleteKey = nullptr;
    sqlite3_stmt* deleteAll = nullptr;
    ValueMap values;
    int batchDepth = 0;
    bool batchOpen = false;  // the outermost batch's transaction began
};

}  // namespace engine
