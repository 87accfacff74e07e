// The preference store on SQLite: one table, loaded whole at open, one
// autocommit statement per write in WAL mode with synchronous=FULL, which is
// the cheapest setup where a returned write survives both SIGKILL and power
// loss. A batch commits with synchronous=NORMAL, which survives SIGKILL but
// waits for the disk only at the next synced commit or checkpoint. Closing
// leaves the write-ahead log in place rather than copying it into the file:
// a checkpoint at every exit cost two syncs and the log's removal, and the
// next start's first write had to create the log again.
#include "engine/core/pref_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>
#include <type_traits>

#include "engine/core/log.h"

namespace engine {

namespace fs = std::filesystem;

// Why an open attempt gave up. Only a damaged file is set aside and replaced:
// a full disk or a locked file says nothing about the store itself, and
// replacing a good store would throw away every setting.
struct PrefStore::OpenFailure {
    bool damaged = false;
    std::string reason;
};

namespace {

constexpr const char* kCreateTable = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";
// `value` has no declared type on purpose: any affinity would turn the string
// "12" into an integer or the integer 12 into a string.

// Journal files SQLite may keep beside the database; they belong to it, and a
// stale one left next to a fresh store would be replayed into it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(handle); }
};

struct Connection {
    sqlite3* handle = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(handle); }
    sqlite3* Release() { return std::exchange(handle, nullptr); }
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ErrorText(sqlite3* db) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) {
        text += ": ";
        text += std::strerror(systemError);
    }
    return text;
}

// integrity_check answers with lines meant for a terminal; the log wants one.
std::string OneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

std::string_view ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement, column))};
}

// A null pointer binds SQL NULL, which an empty std::string_view would
// otherwise turn into.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data() != nullptr ? text.data() : "", text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames the file and its companions to a name no earlier damaged copy has.
bool MoveAside(const std::string& path, std::string& kept, std::string& error) {
    std::string base = path + ".corrupt-" + UtcStamp();
    kept = base;
    for (int n = 2;; ++n) {
        bool taken = Exists(kept);
        for (const char* companion : kCompanions) taken = taken || Exists(kept + companion);
        if (!taken) break;
        kept = base + "-" + std::to_string(n);
    }
    std::error_code code;
    fs::rename(path, kept, code);
    if (code) {
        error = "renaming it failed: " + code.message() + "; left it as it is";
        return false;
    }
    for (const char* companion : kCompanions) {
        if (!Exists(path + companion)) continue;
        fs::rename(path + companion, kept + companion, code);
        if (code) {
            error = "moved it to " + kept + " but not " + path + companion + ": " + code.message();
            return false;
        }
    }
    return true;
}

// What the 100-byte header of an SQLite file says against opening it for
// writing, or "". SQLite itself opens a file whose header asks for a newer
// SQLite read-only (so every write would fail later) and refuses one with an
// unknown schema format as an error like a full disk; both are files this
// store cannot use, however intact their pages are.
std::string HeaderProblem(const std::string& fileName) {
    std::unique_ptr<FILE, int (*)(FILE*)> in(std::fopen(fileName.c_str(), "rb"), std::fclose);
    unsigned char header[100];
    if (in == nullptr || std::fread(header, 1, sizeof header, in.get()) != sizeof header) return "";
    static const char MAGIC[] = "SQLite format 3";                 // with its NUL: 16 bytes
    if (std::memcmp(header, MAGIC, sizeof MAGIC) != 0) return "";  // SQLite says "not a database"
    int writeVersion = header[18];
    int readVersion = header[19];
    uint32_t schemaFormat = (uint32_t{header[44]} << 24) | (uint32_t{header[45]} << 16) | (uint32_t{header[46]} << 8) |
                            uint32_t{header[47]};
    if (readVersion < 1 || readVersion > 2) {
        return "its header asks for file format " + std::to_string(readVersion) + " to read it (byte 19)";
    }
    if (writeVersion < 1 || writeVersion > 2) {
        return "its header marks it read-only (write format " + std::to_string(writeVersion) + ", byte 18)";
    }
    if (schemaFormat > 4) return "its header has an unknown schema format " + std::to_string(schemaFormat);
    return "";
}

// The write-ahead log's length from which an opening copies it into the file
// and cuts it back: 32 frames of a 4 KiB page and its 24-byte header, after
// the log's own 32-byte header.
constexpr uintmax_t kLongestKeptLog = 32 + 32 * (4096 + 24);

// Where the rows the store cannot hold are kept, readable with any SQLite tool.
constexpr const char* kSetAsideTable = "prefs_set_aside";

// Rows that are not a text key with a text or 32-bit integer value.
constexpr const char* kUnfitRow =
    "typeof(key) <> 'text' OR typeof(value) NOT IN ('text', 'integer') OR "
    "(typeof(value) = 'integer' AND value NOT BETWEEN -2147483648 AND 2147483647)";

}  // namespace

std::unique_ptr<PrefStore> PrefStore::TryOpen(const std::string& path, const std::string& fileName,
                                              OpenFailure& failure) {
    Connection connection;
    int rc = sqlite3_open_v2(fileName.c_str(), &connection.handle,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3* db = connection.handle;
    if (rc != SQLITE_OK) {
        // Only a file that refuses this process is at fault; running out of
        // descriptors or memory is not.
        int error = sqlite3_system_errno(db);
        failure = {error == EACCES || error == EPERM || error == EISDIR || error == ELOOP, ErrorText(db)};
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    // Until the file passes the checks below, closing must not checkpoint a
    // WAL into it: a damaged store is kept exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A store file can come from anywhere; its schema gets no trust.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_busy_timeout(db, 2000);

    if (sqlite3_db_readonly(db, "main") == 1) {
        failure = {true, "it cannot be written"};
        return nullptr;
    }
    if (std::string problem = HeaderProblem(fileName); !problem.empty()) {
        failure = {true, problem};
        return nullptr;
    }

    // Runs a statement to completion; false with `failure` filled on an error.
    auto run = [&](const char* sql, auto&& onRow) {
        Statement statement;
        int code = sqlite3_prepare_v2(db, sql, -1, &statement.handle, nullptr);
        while (code == SQLITE_OK || code == SQLITE_ROW) {
            code = sqlite3_step(statement.handle);
            if (code == SQLITE_ROW) onRow(statement.handle);
        }
        if (code == SQLITE_DONE) return true;
        failure = {IsDamage(code), ErrorText(db)};
        return false;
    };
    auto ignoreRows = [](sqlite3_stmt*) {};

    std::string problem;
    if (!run("PRAGMA integrity_check(1)", [&](sqlite3_stmt* s) {
            if (ColumnText(s, 0) != "ok") problem = "integrity check: " + OneLine(std::string(ColumnText(s, 0)));
        })) {
        return nullptr;
    }
    if (!problem.empty()) {
        failure = {true, problem};
        return nullptr;
    }

    std::string kind;
    if (!run("SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE",
             [&](sqlite3_stmt* s) { kind = ColumnText(s, 0); })) {
        return nullptr;
    }
    bool hasTable = !kind.empty();
    if (hasTable) {
        if (kind != "table") {
            failure = {true, "its prefs entry is a " + kind + ", not a table"};
            return nullptr;
        }
        int columns = 0;
        bool shapeOk = true;
        if (!run("PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
                ++columns;
                std::string_view name = ColumnText(s, 1);
                std::string type(ColumnText(s, 2));
                std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::toupper(c); });
                bool primary = sqlite3_column_int(s, 5) != 0;
                if (name == "key") shapeOk = shapeOk && type == "TEXT" && primary;
                else if (name == "value") shapeOk = shapeOk && type.empty() && !primary;
                else shapeOk = false;
            })) {
            return nullptr;
        }
        if (!shapeOk || columns != 2) {
            failure = {true, "its prefs table has the wrong columns"};
            return nullptr;
        }
    }

    ValueMap loaded;
    std::vector<std::string> unfit;
    if (hasTable && !run("SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
            // Types first: reading a column as text converts it.
            int keyType = sqlite3_column_type(s, 0);
            int valueType = sqlite3_column_type(s, 1);
            int64_t number = valueType == SQLITE_INTEGER ? sqlite3_column_int64(s, 1) : 0;
            std::string key(ColumnText(s, 0));
            if (keyType != SQLITE_TEXT) {
                unfit.push_back("a key that is not text");
            } else if (valueType == SQLITE_TEXT) {
                loaded.emplace(std::move(key), std::string(ColumnText(s, 1)));
            } else if (valueType == SQLITE_INTEGER && number >= std::numeric_limits<int32_t>::min() &&
                       number <= std::numeric_limits<int32_t>::max()) {
                loaded.emplace(std::move(key), static_cast<int32_t>(number));
            } else {
                const char* found = valueType == SQLITE_INTEGER ? "a 64-bit integer"
                                    : valueType == SQLITE_FLOAT ? "a real number"
                                    : valueType == SQLITE_BLOB  ? "a blob"
                                                                : "null";
                unfit.push_back("\"" + key + "\", whose value is " + found + ", not text or a 32-bit integer");
            }
        })) {
        return nullptr;
    }

    std::string mode;
    // A new table holds nothing to lose, so its creation does not wait for
    // the disk: the first synced write carries it there too, and a power cut
    // before that leaves a store without the table, which is made again.
    bool configured = run("PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); }) &&
                      (hasTable || (run("PRAGMA synchronous=NORMAL", ignoreRows) && run(kCreateTable, ignoreRows))) &&
                      run("PRAGMA synchronous=FULL", ignoreRows) && run("PRAGMA fullfsync=ON", ignoreRows);
    if (!configured) {
        failure.damaged = false;  // the file passed every check; this is the disk or the folder
        return nullptr;
    }
    // The log is copied into the file once it reaches this many pages (of
    // 4 KiB; a start adds one or two), and its file is cut back after that.
    if (!run("PRAGMA wal_autocheckpoint=128", ignoreRows) || !run("PRAGMA journal_size_limit=1048576", ignoreRows)) {
        failure.damaged = false;
        return nullptr;
    }
    // A run writes its start's batch and closes without copying the log into
    // the file, and the next opening reads the whole log to find its pages;
    // the log is never started afresh that way, and grows by a page a start.
    // Past a few dozen pages it is copied in and cut back to nothing here, so
    // that a start reads little. Another game holding the store skips it
    // without waiting: the next start cuts it back.
    if (mode == "wal") {
        std::error_code ec;
        const auto logBytes = std::filesystem::file_size(fileName + "-wal", ec);
        if (!ec && logBytes > kLongestKeptLog) {
            sqlite3_busy_timeout(db, 0);
            int code = sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_busy_timeout(db, 2000);
            if (code != SQLITE_OK && code != SQLITE_BUSY && code != SQLITE_LOCKED) {
                Log::Warning("preference store " + path + ": cannot cut back its write-ahead log (" + ErrorText(db) +
                             ")");
            }
        }
    }

    // Rows the store cannot hold go to a table of their own in one
    // transaction, so they are reported once and stay readable; their keys
    // read as unset from now on. On failure they stay where they are and are
    // reported again at the next open.
    bool setAside = false;
    if (!unfit.empty()) {
        std::string move = std::string("BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS ") + kSetAsideTable +
                           " (key, value, set_aside_at TEXT NOT NULL); INSERT INTO " + kSetAsideTable +
                           " SELECT key, value, datetime('now') FROM prefs WHERE " + kUnfitRow +
                           "; DELETE FROM prefs WHERE " + kUnfitRow + "; COMMIT;";
        setAside = sqlite3_exec(db, move.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!setAside) {
            std::string why = ErrorText(db);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            Log::Warning("preference store " + path + ": cannot move the rows it cannot hold to table " +
                         kSetAsideTable + " (" + why + ")");
        }
    }

    // From here the store owns the connection and finalizes what was prepared.
    std::unique_ptr<PrefStore> store(new PrefStore(path, connection.Release()));
    store->values = std::move(loaded);
    auto prepare = [&](const char* sql, sqlite3_stmt*& into) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &into, nullptr) == SQLITE_OK) return true;
        failure = {false, ErrorText(db)};
        return false;
    };
    if (!prepare(
            "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            store->setValue) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", store->deleteKey) ||
        !prepare("DELETE FROM prefs", store->deleteAll)) {
        return nullptr;
    }

    if (mode != "wal" && mode != "memory") {
        Log::Warning("preference store " + path + " cannot use a write-ahead log (journal mode " + mode +
                     "); writes stay durable but are slower");
    }
    for (const std::string& what : unfit) {
        Log::Warning("preference store " + path + ": ignoring " + what +
                     (setAside ? std::string("; moved the row to table ") + kSetAsideTable : std::string()));
    }
    return store;
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
    if (path.empty()) {
        Log::Error("cannot open a preference store without a file name");
        return nullptr;
    }
    // This SQLite reads names starting with "file:" as URIs, and ":memory:"
    // is no file at all; "./" keeps both plain file names.
    std::string fileName = path;
    if (path.starts_with("file:") || path == ":memory:") fileName = "./" + path;

    bool existed = Exists(path);
    OpenFailure failure;
    if (auto store = TryOpen(path, fileName, failure)) return store;
    // A folder that cannot be written is the player's to fix, whatever SQLite
    // blamed (often a misleading ENOENT); it also stops a damaged file from
    // being set aside.
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    if (Exists(folder) && access(folder.c_str(), W_OK | X_OK) != 0) {
        std::string why = std::strerror(errno);
        Log::Error("cannot " + std::string(existed ? "open" : "create") + " preference store " + path +
                   ": the folder " + folder.string() + " cannot be written (" + why +
                   "); make it writable, or start the game with --data-dir and a folder that can be written");
        return nullptr;
    }
    if (!existed || !failure.damaged) {
        Log::Error(std::string(existed ? "cannot open" : "cannot create") + " preference store " + path + " (" +
                   failure.reason + ")");
        return nullptr;
    }

    std::string kept, moveError;
    if (!MoveAside(path, kept, moveError)) {
        Log::Error("preference store " + path + " is unusable (" + failure.reason + ") and cannot be set aside (" +
                   moveError + ")");
        return nullptr;
    }
    OpenFailure freshFailure;
    auto store = TryOpen(path, fileName, freshFailure);
    if (store == nullptr) {
        Log::Error("preference store " + path + " is unusable (" + failure.reason + "); kept it as " + kept +
                   " but cannot create a fresh store (" + freshFailure.reason + ")");
        return nullptr;
    }
    Log::Error("preference store " + path + " is unusable (" + failure.reason + "); kept it as " + kept +
               " and started a fresh store");
    return store;
}

std::unique_ptr<PrefStore> PrefStore::OpenInMemory() {
    OpenFailure failure;
    auto store = TryOpen(":memory:", ":memory:", failure);
    if (store == nullptr) Log::Error("cannot open an in-memory preference store (" + failure.reason + ")");
    return store;
}

PrefStore::~PrefStore() {
    if (batchOpen) EndBatch();
    sqlite3_finalize(setValue);
    sqlite3_finalize(deleteKey);
    sqlite3_finalize(deleteAll);
    sqlite3_close_v2(db);
}

std::string PrefStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text != nullptr ? *text : std::string(fallback);
}

int32_t PrefStore::GetInt(std::string_view key, int32_t fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* number = std::get_if<int32_t>(&it->second);
    return number != nullptr ? *number : fallback;
}

bool PrefStore::Execute(sqlite3_stmt* statement, std::string_view action, std::string_view key) {
    int rc = sqlite3_step(statement);
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        Log::Error("preference store " + path + ": cannot " + std::string(action) + " \"" + std::string(key) + "\" (" +
                   ErrorText(db) + ")");
    }
    sqlite3_reset(statement);
    // The bound text belongs to the caller and is about to go away.
    sqlite3_clear_bindings(statement);
    return ok;
}

template <class T>
bool PrefStore::Set(std::string_view key, T value) {
    int rc = BindText(setValue, 1, key);
    if (rc == SQLITE_OK) {
        if constexpr (std::is_same_v<T, int32_t>) rc = sqlite3_bind_int(setValue, 2, value);
        else rc = BindText(setValue, 2, value);
    }
    if (rc != SQLITE_OK) {
        Log::Error("preference store " + path + ": cannot save \"" + std::string(key) + "\" (" + ErrorText(db) + ")");
        sqlite3_clear_bindings(setValue);
        return false;
    }
    if (!Execute(setValue, "save", key)) return false;

    Value stored;
    if constexpr (std::is_same_v<T, int32_t>) stored = value;
    else stored = std::string(value);
    auto it = values.find(key);
    if (it != values.end()) it->second = std::move(stored);
    else values.emplace(std::string(key), std::move(stored));
    return true;
}

bool PrefStore::SetString(std::string_view key, std::string_view value) { return Set(key, value); }

bool PrefStore::SetInt(std::string_view key, int32_t value) { return Set(key, value); }

bool PrefStore::DeleteKey(std::string_view key) {
    // Runs even for a key not in memory: a row skipped at load still goes.
    if (BindText(deleteKey, 1, key) != SQLITE_OK) {
        Log::Error("preference store " + path + ": cannot delete \"" + std::string(key) + "\" (" + ErrorText(db) + ")");
        sqlite3_clear_bindings(deleteKey);
        return false;
    }
    if (!Execute(deleteKey, "delete", key)) return false;
    auto it = values.find(key);
    if (it != values.end()) values.erase(it);
    return true;
}

bool PrefStore::DeleteAll() {
    if (sqlite3_step(deleteAll) != SQLITE_DONE) {
        Log::Error("preference store " + path + ": cannot delete every key (" + ErrorText(db) + ")");
        sqlite3_reset(deleteAll);
        return false;
    }
    sqlite3_reset(deleteAll);
    values.clear();
    return true;
}

PrefStore::Batch::Batch(PrefStore& store) : store(&store) { store.BeginBatch(); }

bool PrefStore::Batch::Commit() {
    PrefStore* owner = std::exchange(store, nullptr);
    return owner == nullptr || owner->EndBatch();
}

void PrefStore::BeginBatch() {
    if (batchDepth++ > 0) return;
    char* message = nullptr;
    // The batch's commit is not synced; see Batch.
    batchOpen = sqlite3_exec(db, "PRAGMA synchronous=NORMAL; BEGIN IMMEDIATE", nullptr, nullptr, &message) == SQLITE_OK;
    if (!batchOpen) {
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The writes go one by one, as outside a batch.
        Log::Warning("preference store " + path + ": cannot group writes (" +
                     (message != nullptr ? std::string(message) : ErrorText(db)) + "); each is written on its own");
    }
    sqlite3_free(message);
}

bool PrefStore::EndBatch() {
    if (batchDepth == 0 || --batchDepth > 0 || !batchOpen) return true;
    batchOpen = false;
    bool committed = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    std::string why = committed ? std::string() : ErrorText(db);
    if (!committed && sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    // Every write after the batch is synced again. Outside a transaction this
    // cannot fail but for lack of memory, in which case writes stay unsynced.
    if (sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::Error("preference store " + path + ": cannot make writes wait for the disk again (" + ErrorText(db) + ")");
    }
    if (committed) return true;
    // Whatever part of the batch the file kept, memory follows the file.
    bool reloaded = Reload();
    Log::Error("preference store " + path + ": cannot save the settings changed in this batch (" + why + "); " +
               (reloaded ? "they read as the file holds them" : "the file cannot be read back either"));
    return false;
}

bool PrefStore::Reload() {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    ValueMap loaded;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        // The rows the store cannot hold were set aside or reported at open.
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) continue;
        int valueType = sqlite3_column_type(statement, 1);
        std::string key(ColumnText(statement, 0));
        if (valueType == SQLITE_TEXT) {
            loaded.emplace(std::move(key), std::string(ColumnText(statement, 1)));
        } else if (valueType == SQLITE_INTEGER) {
            int64_t number = sqlite3_column_int64(statement, 1);
            if (number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max()) {
                loaded.emplace(std::move(key), static_cast<int32_t>(number));
            }
        }
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) return false;
    values = std::move(loaded);
    return true;
}

std::vector<PrefStore::Entry> PrefStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(values.size());
    for (const auto& [key, value] : values) {
        Entry entry;
        entry.key = key;
        if (const auto* number = std::get_if<int32_t>(&value)) {
            entry.type = Entry::Type::Int;
            entry.number = *number;
        } else {
            entry.text = std::get<std::string>(value);
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}

}  // namespace engine
