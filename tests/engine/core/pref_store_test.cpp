// The preference store against real files: values and types across reopen,
// damaged files set aside, unwritable places, refused writes, and a writer
// killed mid-write over and over.
#include "engine/core/pref_store.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogCapture;
using engine::PrefStore;
using Type = PrefStore::Entry::Type;

/// Runs `body` without root's power over file modes, which reads and writes
/// any file whatever its mode. As root (CI runs the tests so) that is a forked
/// child that hands the paths in `handOver` to the user "nobody" and becomes
/// that user; the child prints its own failures, and any of them fails the test
/// here. As anyone else `body` simply runs here.
void WithoutRoot(const std::vector<fs::path>& handOver, const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return;
    }
    uid_t uid = 65534;
    gid_t gid = 65534;
    if (const passwd* nobody = getpwnam("nobody")) {
        uid = nobody->pw_uid;
        gid = nobody->pw_gid;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0) << "fork: " << std::strerror(errno);
    if (pid == 0) {
        bool ok = true;
        for (const fs::path& p : handOver) ok = ok && chown(p.c_str(), uid, gid) == 0;
        ok = ok && setgroups(0, nullptr) == 0 && setgid(gid) == 0 && setuid(uid) == 0 && geteuid() != 0;
        if (!ok) {
            std::fprintf(stderr, "cannot become uid %u: %s\n", uid, std::strerror(errno));
            std::fflush(nullptr);
            _exit(3);
        }
        body();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the unprivileged run died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the unprivileged run failed; its messages are above";
}

/// A folder of its own per test, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = testing::TempDir() + "pref_store-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp " << pattern << " failed";
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(path, ignored)) {
            if (entry.is_directory(ignored)) fs::permissions(entry.path(), fs::perms::owner_all, ignored);
        }
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string File(const std::string& name) const { return (path / name).string(); }
    /// File names in the folder that start with `prefix`, sorted.
    std::vector<std::string> Names(const std::string& prefix = "") const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(prefix)) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path path;
};

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Byte equality that reports sizes and the first difference, not both files.
testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    return testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                       << ", first difference at offset " << at;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Runs SQL on the file through SQLite itself, bypassing the store.
void RawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK) << path;
    char* error = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error != nullptr ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

/// The first column of the first row, or "<no row>" / "<error: ...>".
std::string RawQuery(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
        result = "<error: " + std::string(sqlite3_errmsg(db)) + ">";
    } else {
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            result = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        } else {
            result = rc == SQLITE_DONE ? "<no row>" : "<error: " + std::string(sqlite3_errmsg(db)) + ">";
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

std::vector<std::string> ErrorLines(const LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& entry : capture.Entries()) {
        if (entry.level == Log::Level::Error) lines.push_back(entry.message);
    }
    return lines;
}

/// A store file of the real format with `keys` rows, closed again.
void MakeStore(const std::string& path, int keys) {
    {
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("misc/numappstarts", 3));
    }
    std::string sql = "BEGIN;";
    for (int i = 0; i < keys; ++i) {
        sql += "INSERT INTO prefs VALUES ('k/" + std::to_string(i) + "', '" + std::string(100, 'v') + "');";
    }
    RawExec(path, sql + "COMMIT;");
}

// ---------------------------------------------------------------------------
// Behaviour that must not depend on whether a file is behind the store.

struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<PrefStore>(const TempFolder&)> open;
};

void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PrefStoreBehaviour : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        store = GetParam().open(folder);
        ASSERT_NE(store, nullptr);
    }
    TempFolder folder;
    std::unique_ptr<PrefStore> store;
};

TEST_P(PrefStoreBehaviour, AbsentKeysAndTheOtherTypeReadAsTheFallback) {
    ASSERT_TRUE(store->SetString("text", "42"));
    ASSERT_TRUE(store->SetInt("number", 42));

    EXPECT_EQ(store->GetString("missing", "fb"), "fb");
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_EQ(store->GetInt("missing", -7), -7);
    EXPECT_EQ(store->GetInt("missing"), 0);
    // No conversion either way, even when the text looks like a number.
    EXPECT_EQ(store->GetInt("text", -1), -1);
    EXPECT_EQ(store->GetString("number", "fb"), "fb");
    EXPECT_TRUE(store->HasKey("text"));
    EXPECT_TRUE(store->HasKey("number"));
    EXPECT_FALSE(store->HasKey("missing"));
    // A prefix or a longer key is a different key.
    EXPECT_FALSE(store->HasKey("tex"));
    EXPECT_FALSE(store->HasKey("text "));
}

TEST_P(PrefStoreBehaviour, SettingReplacesValueAndType) {
    ASSERT_TRUE(store->SetString("settings/sound", "on"));
    ASSERT_TRUE(store->SetInt("settings/sound", 1));
    EXPECT_EQ(store->GetInt("settings/sound", -1), 1);
    EXPECT_EQ(store->GetString("settings/sound", "fb"), "fb");

    ASSERT_TRUE(store->SetString("settings/sound", "off"));
    EXPECT_EQ(store->GetString("settings/sound"), "off");
    EXPECT_EQ(store->GetInt("settings/sound", -1), -1);
    ASSERT_EQ(store->Entries().size(), 1u);
}

TEST_P(PrefStoreBehaviour, DeleteRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetString("b", "two"));
    EXPECT_TRUE(store->DeleteKey("a"));
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b"), "two");
    EXPECT_TRUE(store->DeleteKey("never-set"));

    ASSERT_TRUE(store->SetInt("c", 3));
    EXPECT_TRUE(store->DeleteAll());
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_TRUE(store->SetInt("a", 4)) << "the store stays usable after DeleteAll";
    EXPECT_EQ(store->GetInt("a"), 4);
}

TEST_P(PrefStoreBehaviour, EntriesAreSortedByKeyWithTypeAndValue) {
    ASSERT_TRUE(store->SetInt("misc/numappstarts", 12));
    ASSERT_TRUE(store->SetString("settings/sound", "on"));
    ASSERT_TRUE(store->SetString("a", ""));
    ASSERT_TRUE(store->SetInt("Z", -5));
    ASSERT_TRUE(store->SetString("misc/name", "Ada"));

    auto entries = store->Entries();
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    EXPECT_THAT(keys, testing::ElementsAre("Z", "a", "misc/name", "misc/numappstarts", "settings/sound"));
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].type, Type::Int);
    EXPECT_EQ(entries[0].number, -5);
    EXPECT_EQ(entries[1].type, Type::String);
    EXPECT_EQ(entries[1].text, "");
    EXPECT_EQ(entries[3].type, Type::Int);
    EXPECT_EQ(entries[3].number, 12);
    EXPECT_EQ(entries[4].type, Type::String);
    EXPECT_EQ(entries[4].text, "on");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PrefStoreBehaviour,
    testing::Values(StoreKind{"File", [](const TempFolder& f) { return PrefStore::Open(f.File("prefs.db")); }},
                    StoreKind{"InMemory", [](const TempFolder&) { return PrefStore::OpenInMemory(); }}),
    [](const testing::TestParamInfo<StoreKind>& paramInfo) { return std::string(paramInfo.param.name); });

TEST(PrefStoreInMemoryTest, LeavesNoFileAndNamesItselfMemory) {
    TempFolder folder;
    auto store = PrefStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), ":memory:");
    EXPECT_TRUE(store->SetInt("x", 1));
    EXPECT_TRUE(PrefStore::OpenInMemory()->Entries().empty()) << "each in-memory store is its own";
}

// ---------------------------------------------------------------------------
// A real file across reopen.

class PrefStoreFileTest : public testing::Test {
protected:
    void Reopen() {
        store.reset();
        store = PrefStore::Open(path);
    }
    TempFolder folder;
    std::string path = folder.File("prefs.db");
    std::unique_ptr<PrefStore> store;
};

TEST_F(PrefStoreFileTest, EveryValueAndTypeSurvivesReopen) {
    const std::string quotes = "it's \"quoted\"'); DROP TABLE prefs; --";
    const std::string unicode = "Ünïcødé ⛵ 日本語 \xF0\x9F\x9A\xA4";
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');

    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->Path(), path);
    ASSERT_TRUE(store->SetString("empty", ""));
    ASSERT_TRUE(store->SetString("null-view", std::string_view{}));
    ASSERT_TRUE(store->SetString("quotes", quotes));
    ASSERT_TRUE(store->SetString(quotes, "key with quotes"));
    ASSERT_TRUE(store->SetString("unicode", unicode));
    ASSERT_TRUE(store->SetString(unicode, "unicode key"));
    ASSERT_TRUE(store->SetString("nul", withNul));
    ASSERT_TRUE(store->SetString(withNul, "key with a NUL"));
    ASSERT_TRUE(store->SetString("", "empty key"));
    ASSERT_TRUE(store->SetString("long", longText));
    ASSERT_TRUE(store->SetString("looks-like-int", "42"));
    ASSERT_TRUE(store->SetInt("min", INT32_MIN));
    ASSERT_TRUE(store->SetInt("max", INT32_MAX));
    ASSERT_TRUE(store->SetInt("zero", 0));
    ASSERT_TRUE(store->SetInt("became-int", 5));
    ASSERT_TRUE(store->SetString("became-int", "five"));
    ASSERT_TRUE(store->SetInt("became-int", 6));
    ASSERT_TRUE(store->SetString("became-string", "seven"));
    ASSERT_TRUE(store->SetInt("deleted", 1));
    ASSERT_TRUE(store->DeleteKey("deleted"));
    ASSERT_TRUE(store->SetInt("became-string", 7));
    ASSERT_TRUE(store->SetString("became-string", "seven"));
    auto before = store->Entries();

    LogCapture capture;
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;

    EXPECT_EQ(store->GetString("empty", "fb"), "");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("null-view", "fb"), "");
    EXPECT_EQ(store->GetString("quotes"), quotes);
    EXPECT_EQ(store->GetString(quotes), "key with quotes");
    EXPECT_EQ(store->GetString("unicode"), unicode);
    EXPECT_EQ(store->GetString(unicode), "unicode key");
    EXPECT_EQ(store->GetString("nul"), withNul);
    EXPECT_EQ(store->GetString(withNul), "key with a NUL");
    EXPECT_FALSE(store->HasKey("a")) << "a NUL inside a key must not cut it short";
    EXPECT_EQ(store->GetString(""), "empty key");
    EXPECT_EQ(store->GetString("long"), longText);
    EXPECT_EQ(store->GetString("looks-like-int"), "42");
    EXPECT_EQ(store->GetInt("looks-like-int", -1), -1) << "text that looks like a number stays text";
    EXPECT_EQ(store->GetInt("min", 1), INT32_MIN);
    EXPECT_EQ(store->GetInt("max", 1), INT32_MAX);
    EXPECT_EQ(store->GetInt("zero", 1), 0);
    EXPECT_EQ(store->GetString("zero", "fb"), "fb") << "an integer stays an integer";
    EXPECT_EQ(store->GetInt("became-int", -1), 6);
    EXPECT_EQ(store->GetString("became-int", "fb"), "fb");
    EXPECT_EQ(store->GetString("became-string"), "seven");
    EXPECT_EQ(store->GetInt("became-string", -1), -1);
    EXPECT_FALSE(store->HasKey("deleted"));

    auto after = store->Entries();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        EXPECT_EQ(after[i].type, before[i].type) << after[i].key;
        EXPECT_EQ(after[i].text, before[i].text) << after[i].key;
        EXPECT_EQ(after[i].number, before[i].number) << after[i].key;
        if (i > 0) {
            EXPECT_LT(after[i - 1].key, after[i].key);
        }
    }
}

TEST_F(PrefStoreFileTest, DeleteAllSurvivesReopen) {
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("a", 1));
    ASSERT_TRUE(store->SetString("b", "2"));
    ASSERT_TRUE(store->DeleteAll());
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->Entries().empty());
}

TEST_F(PrefStoreFileTest, EachWriteIsOnDiskWhenTheCallReturns) {
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(RawQuery(path, "PRAGMA journal_mode"), "wal");

    // Another connection sees only committed data, so this fails if writes
    // are batched or left in an open transaction.
    ASSERT_TRUE(store->SetInt("settings/sound", 1));
    EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'settings/sound'"), "1");
    ASSERT_TRUE(store->SetString("settings/sound", "loud"));
    EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'settings/sound'"), "loud");
    ASSERT_TRUE(store->DeleteKey("settings/sound"));
    EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'settings/sound'"), "<no row>");
}

TEST_F(PrefStoreFileTest, TheLogKeptBetweenRunsStaysShortAndLosesNoWrite) {
    // A run: open, write the start's values, close; the log is kept after each.
    std::uintmax_t longest = 0;
    for (int run = 1; run <= 120; ++run) {
        Reopen();
        ASSERT_NE(store, nullptr) << run;
        EXPECT_EQ(store->GetInt("runs", 0), run - 1);
        ASSERT_TRUE(store->SetInt("runs", run));
        ASSERT_TRUE(store->SetString("run/" + std::to_string(run), std::string(600, 'x')));
        store.reset();
        std::error_code ec;
        longest = std::max(longest, std::filesystem::file_size(path + "-wal", ec));
    }
    // Every run adds a page or two; left alone the log would hold them all.
    EXPECT_LT(longest, std::uintmax_t{300} << 10);
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("runs", 0), 120);
    for (int run = 1; run <= 120; ++run) EXPECT_EQ(store->GetString("run/" + std::to_string(run), "").size(), 600u);
}

TEST_F(PrefStoreFileTest, ABatchReachesTheFileWholeWhenTheOutermostOneEnds) {
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("misc/numappstarts", 4));
    {
        PrefStore::Batch outer(*store);
        ASSERT_TRUE(store->SetInt("misc/numappstarts", 5));
        {
            PrefStore::Batch inner(*store);
            ASSERT_TRUE(store->SetString("misc/version", "2.0"));
            ASSERT_TRUE(store->DeleteKey("misc/numappstarts"));
        }
        // Read at once here, not yet in the file: the inner end wrote nothing.
        EXPECT_FALSE(store->HasKey("misc/numappstarts"));
        EXPECT_EQ(store->GetString("misc/version"), "2.0");
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'misc/numappstarts'"), "4");
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'misc/version'"), "<no row>");
        EXPECT_TRUE(outer.Commit());
        EXPECT_TRUE(outer.Commit()) << "a second commit has nothing left to do";
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'misc/numappstarts'"), "<no row>");
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'misc/version'"), "2.0");
        // After Commit every write is its own again, while the object still lives.
        ASSERT_TRUE(store->SetString("settings/sound", "yes"));
        EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs WHERE key = 'settings/sound'"), "yes");
    }
    // The log stays for the next start, and that start reads every value.
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(fs::exists(path + "-wal"));
    EXPECT_FALSE(store->HasKey("misc/numappstarts"));
    EXPECT_EQ(store->GetString("misc/version"), "2.0");
    EXPECT_EQ(store->GetString("settings/sound"), "yes");
}

TEST_F(PrefStoreFileTest, RefusedWriteKeepsTheOldValueAndNamesKeyAndReason) {
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("locked", 1));
    ASSERT_TRUE(store->SetString("free", "yes"));
    // The disk refusing a write looks the same to the store as this trigger.
    RawExec(path,
            "CREATE TRIGGER no_insert BEFORE INSERT ON prefs WHEN NEW.key = 'locked' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
            "CREATE TRIGGER no_update BEFORE UPDATE ON prefs WHEN OLD.key = 'locked' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
            "CREATE TRIGGER no_delete BEFORE DELETE ON prefs WHEN OLD.key = 'locked' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;");

    LogCapture capture;
    EXPECT_FALSE(store->SetInt("locked", 2));
    EXPECT_FALSE(store->SetString("locked", "two"));
    EXPECT_FALSE(store->DeleteKey("locked"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->GetInt("locked", -1), 1);
    EXPECT_EQ(store->GetString("free"), "yes") << "a refused DeleteAll deletes nothing";

    auto errors = ErrorLines(capture);
    ASSERT_EQ(errors.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_THAT(errors[i], testing::HasSubstr("\"locked\"")) << errors[i];
        EXPECT_THAT(errors[i], testing::HasSubstr("refused by the test")) << errors[i];
        EXPECT_THAT(errors[i], testing::HasSubstr(path)) << errors[i];
    }
    EXPECT_THAT(errors[3], testing::HasSubstr("refused by the test"));

    // A refused write leaves the statements usable for the next one.
    EXPECT_TRUE(store->SetInt("free", 3));
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("locked", -1), 1) << "memory and disk agreed on the old value";
    EXPECT_EQ(store->GetInt("free", -1), 3);
}

TEST_F(PrefStoreFileTest, ZeroLengthFileIsAnEmptyStoreNotADamagedOne) {
    WriteBytes(path, "");
    LogCapture capture;
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries().front().message;
    EXPECT_THAT(folder.Names(), testing::Not(testing::Contains(testing::HasSubstr(".corrupt-"))));
    EXPECT_TRUE(store->Entries().empty());
    ASSERT_TRUE(store->SetInt("a", 1));
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(PrefStoreFileTest, RowsItCannotHoldAreSkippedWithAWarningAndCanBeOverwritten) {
    MakeStore(path, 0);
    RawExec(path,
            "INSERT INTO prefs VALUES ('real', 1.5), ('blob', x'00ff'), ('too-big', 4294967296),"
            " ('fine', 'kept')");

    LogCapture capture;
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(ErrorLines(capture).empty());
    EXPECT_EQ(capture.Count("ignoring"), 3);
    for (const char* key : {"\"real\"", "\"blob\"", "\"too-big\""}) {
        EXPECT_TRUE(capture.Contains(Log::Level::Warning, key)) << key;
    }
    EXPECT_FALSE(store->HasKey("real"));
    EXPECT_FALSE(store->HasKey("too-big"));
    EXPECT_EQ(store->GetString("fine"), "kept");
    EXPECT_EQ(store->GetInt("misc/numappstarts"), 3);

    // Said once: the rows are kept in a table of their own, with their values.
    EXPECT_EQ(capture.Count("moved the row to table prefs_set_aside"), 3);
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs WHERE key IN ('real', 'blob', 'too-big')"), "0");
    EXPECT_EQ(RawQuery(path, "SELECT typeof(value) || ' ' || value FROM prefs_set_aside WHERE key = 'real'"),
              "real 1.5");
    EXPECT_EQ(RawQuery(path, "SELECT hex(value) FROM prefs_set_aside WHERE key = 'blob'"), "00FF");
    EXPECT_EQ(RawQuery(path, "SELECT value FROM prefs_set_aside WHERE key = 'too-big'"), "4294967296");

    ASSERT_TRUE(store->SetInt("too-big", 5));
    ASSERT_TRUE(store->DeleteKey("blob")) << "a key set aside can be deleted though it was never loaded";
    capture.Clear();
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Entries().empty()) << capture.Entries()[0].message;
    EXPECT_EQ(store->GetInt("too-big"), 5);
    EXPECT_EQ(store->GetString("fine"), "kept");
    EXPECT_EQ(RawQuery(path, "SELECT count(*) FROM prefs_set_aside"), "3") << "kept until someone looks at them";
}

TEST_F(PrefStoreFileTest, ANonTextKeyIsSetAsideToo) {
    MakeStore(path, 0);
    RawExec(path, "INSERT INTO prefs VALUES (x'41', 'blob key'), ('ok', 1)");
    LogCapture capture;
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(capture.Count("a key that is not text; moved the row to table prefs_set_aside"), 1);
    EXPECT_EQ(store->GetInt("ok"), 1);
    capture.Clear();
    Reopen();
    EXPECT_TRUE(capture.Entries().empty());
}

TEST_F(PrefStoreFileTest, FileNameThatLooksLikeAUriIsJustAFileName) {
    // SQLite here reads "file:" names as URIs; "mode=memory" would silently
    // keep everything in memory.
    const std::string name = "file:prefs.db?mode=memory";
    fs::path previous = fs::current_path();
    fs::current_path(folder.path);
    {
        auto uriStore = PrefStore::Open(name);
        ASSERT_NE(uriStore, nullptr);
        EXPECT_TRUE(uriStore->SetInt("a", 1));
    }
    auto reopened = PrefStore::Open(name);
    fs::current_path(previous);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("a"), 1);
    EXPECT_TRUE(fs::exists(folder.path / name));
}

// ---------------------------------------------------------------------------
// Damaged files.

struct Damage {
    const char* name;
    void (*make)(const std::string& path);
    fs::perms perms;  // what the damaged file is left with
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

void GarbageText(const std::string& path) {
    std::string text;
    for (int i = 0; i < 100; ++i) text += "This is not a database, it is a shopping list.\n";
    WriteBytes(path, text);
}

void RandomBytes(const std::string& path) {
    std::mt19937 rng(7);
    std::string bytes(8192, '\0');
    for (char& c : bytes) c = static_cast<char>(rng());
    WriteBytes(path, bytes);
}

void TruncatedStore(const std::string& path) {
    MakeStore(path, 400);
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8u * 4096) << "the store should span many pages";
    WriteBytes(path, bytes.substr(0, bytes.size() / 2));
}

void ScribbledPage(const std::string& path) {
    MakeStore(path, 400);
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 2u * 4096);
    bytes.replace(4096, 16, std::string(16, '\xA5'));  // the header of page 2
    WriteBytes(path, bytes);
}

// Reading every row still works; only the integrity check notices.
void DamagedFreeList(const std::string& path) {
    MakeStore(path, 400);
    RawExec(path, "DELETE FROM prefs WHERE key > 'k/2';");
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 40u);
    ASSERT_NE(bytes.substr(32, 8), std::string(8, '\0')) << "the deletes should have freed pages";
    bytes[39] = static_cast<char>(bytes[39] + 3);  // free page count, big-endian at offset 36
    WriteBytes(path, bytes);
}

void WrongColumns(const std::string& path) {
    RawExec(path, "CREATE TABLE prefs (name TEXT, setting INTEGER); INSERT INTO prefs VALUES ('sound', 1);");
}

void TypedValueColumn(const std::string& path) {
    RawExec(path, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER); INSERT INTO prefs VALUES ('a', '12');");
}

void PrefsIsAView(const std::string& path) {
    RawExec(path,
            "CREATE TABLE other (a, b); INSERT INTO other VALUES ('k', 'v');"
            "CREATE VIEW prefs AS SELECT a AS key, b AS value FROM other;");
}

void HealthyStore(const std::string& path) { MakeStore(path, 3); }

// A healthy store with one header byte changed to `value`.
template <size_t OFFSET, char VALUE>
void HeaderByte(const std::string& path) {
    MakeStore(path, 3);
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 100u);
    bytes[OFFSET] = VALUE;
    WriteBytes(path, bytes);
}

class PrefStoreDamageTest : public testing::TestWithParam<Damage> {
protected:
    void KeptAside(const Damage& damage);

    TempFolder folder;
    std::string path = folder.File("prefs.db");
};

TEST_P(PrefStoreDamageTest, FileIsKeptAsideWithOneErrorAndAFreshStoreOpens) {
    const Damage& damage = GetParam();
    constexpr auto readWrite = fs::perms::owner_read | fs::perms::owner_write;
    if ((damage.perms & readWrite) != readWrite) {
        WithoutRoot({folder.path}, [&] { KeptAside(damage); });
    } else {
        KeptAside(damage);
    }
}

void PrefStoreDamageTest::KeptAside(const Damage& damage) {
    damage.make(path);
    if (HasFatalFailure()) return;
    ASSERT_THAT(folder.Names(), testing::ElementsAre("prefs.db")) << "the damage left journal files";
    const std::string original = ReadBytes(path);
    fs::permissions(path, damage.perms);

    LogCapture capture;
    auto store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);

    std::vector<std::string> kept;
    for (const auto& name : folder.Names("prefs.db.corrupt-")) {
        if (!name.ends_with("-wal") && !name.ends_with("-shm")) kept.push_back(name);
    }
    ASSERT_EQ(kept.size(), 1u) << testing::PrintToString(folder.Names());
    const std::string keptPath = folder.File(kept[0]);
    EXPECT_THAT(kept[0], testing::MatchesRegex(R"(prefs\.db\.corrupt-20[0-9]{6}-[0-9]{6})"));

    auto errors = ErrorLines(capture);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], testing::HasSubstr(path + " "));
    EXPECT_THAT(errors[0], testing::HasSubstr(keptPath));
    EXPECT_EQ(capture.Entries().size(), 1u) << "nothing else is said about it";

    fs::permissions(keptPath, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(SameBytes(ReadBytes(keptPath), original)) << "the damaged file is kept as it was";

    EXPECT_TRUE(store->Entries().empty());
    ASSERT_TRUE(store->SetString("settings/sound", "on"));
    store.reset();
    capture.Clear();
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(store->GetString("settings/sound"), "on");
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefStoreDamageTest,
    testing::Values(Damage{"GarbageText", GarbageText, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"RandomBytes", RandomBytes, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"TruncatedStore", TruncatedStore, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"ScribbledPage", ScribbledPage, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"DamagedFreeList", DamagedFreeList, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"WrongColumns", WrongColumns, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"TypedValueColumn", TypedValueColumn, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"PrefsIsAView", PrefsIsAView, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"UnknownSchemaFormat", HeaderByte<47, 9>, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"ReadOnlyWriteFormat", HeaderByte<18, 3>, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"NewerReadFormat", HeaderByte<19, 3>, fs::perms::owner_read | fs::perms::owner_write},
                    Damage{"Unreadable", HealthyStore, fs::perms::none},
                    Damage{"ReadOnly", HealthyStore, fs::perms::owner_read}),
    [](const testing::TestParamInfo<Damage>& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(PrefStoreFileTest, JournalFilesMoveWithTheDamagedFile) {
    GarbageText(path);
    const std::string original = ReadBytes(path);
    WriteBytes(path + "-wal", "old wal");
    WriteBytes(path + "-shm", "old shm");
    LogCapture capture;
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    auto kept = folder.Names("prefs.db.corrupt-");
    ASSERT_EQ(kept.size(), 3u) << testing::PrintToString(folder.Names());
    const std::string keptPath = folder.File(kept[0]);
    EXPECT_TRUE(SameBytes(ReadBytes(keptPath), original));
    EXPECT_EQ(ReadBytes(keptPath + "-wal"), "old wal");
    // SQLite rebuilds a -shm from the -wal, so only its move matters.
    EXPECT_TRUE(fs::exists(keptPath + "-shm"));
    EXPECT_NE(ReadBytes(path + "-wal"), "old wal");
    ASSERT_TRUE(store->SetInt("a", 1));
    Reopen();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("a"), 1);
}

std::string UtcStamp(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

TEST_F(PrefStoreFileTest, KeptNameGetsACounterWhenTheNameIsTaken) {
    // Earlier damaged copies under every name the next few seconds can give.
    std::set<std::string> earlier;
    std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 1; t <= now + 5; ++t) {
        std::string name = path + ".corrupt-" + UtcStamp(t);
        WriteBytes(name, "earlier copy");
        earlier.insert(name);
    }
    GarbageText(path);
    const std::string original = ReadBytes(path);

    LogCapture capture;
    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    std::string kept;
    for (const auto& name : folder.Names("prefs.db.corrupt-")) {
        if (!earlier.contains(folder.File(name))) kept = folder.File(name);
    }
    ASSERT_FALSE(kept.empty()) << testing::PrintToString(folder.Names());
    EXPECT_TRUE(kept.ends_with("-2")) << kept;
    EXPECT_TRUE(earlier.contains(kept.substr(0, kept.size() - 2))) << kept;
    EXPECT_TRUE(SameBytes(ReadBytes(kept), original));
    for (const auto& name : earlier) EXPECT_EQ(ReadBytes(name), "earlier copy") << name;
    EXPECT_TRUE(capture.Contains(Log::Level::Error, kept));
}

// ---------------------------------------------------------------------------
// Places no store can be written.

struct Unwritable {
    const char* name;
    bool needsNonRoot;                              // a folder's mode stops only users other than root
    std::string (*make)(const TempFolder& folder);  // returns the store path
};

void PrintTo(const Unwritable& place, std::ostream* out) { *out << place.name; }

class PrefStoreUnwritableTest : public testing::TestWithParam<Unwritable> {};

void OpenFails(const Unwritable& place) {
    TempFolder folder;
    const std::string path = place.make(folder);
    auto before = fs::exists(path) ? ReadBytes(path) : std::string();

    LogCapture capture;
    auto store = PrefStore::Open(path);
    EXPECT_EQ(store, nullptr);
    auto errors = ErrorLines(capture);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
    EXPECT_THAT(errors[0], testing::HasSubstr(path));
    fs::permissions(folder.path, fs::perms::owner_all);
    for (const auto& entry : fs::recursive_directory_iterator(folder.path)) {
        EXPECT_THAT(entry.path().string(), testing::Not(testing::HasSubstr(".corrupt-")));
    }
    if (!before.empty()) {
        EXPECT_TRUE(SameBytes(ReadBytes(path), before)) << "a good store is left alone";
    }
}

TEST_P(PrefStoreUnwritableTest, OpenFailsWithAnErrorNamingThePath) {
    if (GetParam().needsNonRoot) {
        WithoutRoot({}, [&] { OpenFails(GetParam()); });
    } else {
        OpenFails(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Places, PrefStoreUnwritableTest,
    testing::Values(Unwritable{"MissingFolder", false,
                               [](const TempFolder& f) { return f.File("no/such/folder/prefs.db"); }},
                    Unwritable{"FolderIsAFile", false,
                               [](const TempFolder& f) {
                                   WriteBytes(f.File("file"), "x");
                                   return f.File("file/prefs.db");
                               }},
                    Unwritable{"ReadOnlyFolder", true,
                               [](const TempFolder& f) {
                                   fs::create_directory(f.path / "ro");
                                   fs::permissions(f.path / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                                   return f.File("ro/prefs.db");
                               }},
                    Unwritable{"GoodStoreInReadOnlyFolder", true,
                               [](const TempFolder& f) {
                                   fs::create_directory(f.path / "ro");
                                   MakeStore(f.File("ro/prefs.db"), 3);
                                   fs::permissions(f.path / "ro", fs::perms::owner_read | fs::perms::owner_exec);
                                   return f.File("ro/prefs.db");
                               }},
                    Unwritable{"EmptyPath", false, [](const TempFolder&) { return std::string(); }}),
    [](const testing::TestParamInfo<Unwritable>& paramInfo) { return std::string(paramInfo.param.name); });

bool IsRoot() { return geteuid() == 0; }

// The error lines of opening the store at `path`; as root, opened by a child
// running as nobody, for whom permissions count.
std::vector<std::string> OpenErrorsWithoutRoot(const std::string& path) {
    if (!IsRoot()) {
        LogCapture capture;
        EXPECT_EQ(PrefStore::Open(path), nullptr);
        return ErrorLines(capture);
    }
    int fds[2];
    if (pipe(fds) != 0) return {"pipe failed"};
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        std::string out;
        {
            LogCapture capture;
            auto store = PrefStore::Open(path);
            if (store != nullptr) out += "opened\n";
            for (const auto& line : ErrorLines(capture)) out += line + "\n";
        }
        if (write(fds[1], out.data(), out.size()) != static_cast<ssize_t>(out.size())) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child failed: " << status;
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(PrefStoreReadOnlyFolderTest, TheErrorSaysWhatThePlayerCanDo) {
    // A good store, a read-only one, and a damaged one that cannot be set aside.
    for (const char* kind : {"good", "read-only", "damaged"}) {
        TempFolder folder;
        fs::path ro = folder.path / "ro";
        fs::create_directory(ro);
        const std::string path = folder.File("ro/prefs.db");
        if (std::string(kind) == "damaged") GarbageText(path);
        else MakeStore(path, 3);
        const auto others =
            fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
        fs::permissions(
            path, std::string(kind) == "read-only" ? fs::perms::owner_read | fs::perms::others_read : fs::perms::all);
        fs::permissions(folder.path, fs::perms::owner_all | others);
        fs::permissions(ro, fs::perms::owner_read | fs::perms::owner_exec | others);

        auto errors = OpenErrorsWithoutRoot(path);
        ASSERT_EQ(errors.size(), 1u) << kind << testing::PrintToString(errors);
        EXPECT_THAT(errors[0], testing::HasSubstr("the folder " + ro.string() + " cannot be written")) << kind;
        EXPECT_THAT(errors[0], testing::HasSubstr("make it writable, or start the game with --data-dir")) << kind;
        fs::permissions(ro, fs::perms::owner_all);
        EXPECT_FALSE(fs::exists(path + "-wal")) << kind;
    }
}

// ---------------------------------------------------------------------------
// SIGKILL at random moments.

// Runs in the forked child: no gtest, no destructors, only _exit.
[[noreturn]] void WriteUntilKilled(const std::string& path, int32_t first, int ackFd) {
    auto store = PrefStore::Open(path);
    if (store == nullptr) _exit(2);
    for (int32_t i = first;; ++i) {
        if (!store->SetInt("k/" + std::to_string(i), i) || !store->SetInt("latest", i)) _exit(3);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

TEST(PrefStoreCrashTest, AcknowledgedWritesSurviveSigkill) {
    TempFolder folder;
    const std::string path = folder.File("prefs.db");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(2000, 50000);

    int32_t acked = -1;  // highest index whose both writes returned
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteUntilKilled(path, acked + 1, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the writer stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        std::string acks;
        char buffer[4096];
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) acks.append(buffer, static_cast<size_t>(n));
        close(fds[0]);
        for (size_t at = 0; at + sizeof(int32_t) <= acks.size(); at += sizeof(int32_t)) {
            int32_t index;
            std::memcpy(&index, acks.data() + at, sizeof index);
            ASSERT_EQ(index, acked + 1) << "acknowledgements arrive in order";
            acked = index;
        }
    }
    ASSERT_GE(acked, 0) << "no write was ever acknowledged, so nothing was tested";

    EXPECT_EQ(RawQuery(path, "PRAGMA integrity_check"), "ok");
    EXPECT_THAT(folder.Names(), testing::Not(testing::Contains(testing::HasSubstr(".corrupt-"))));

    LogCapture capture;
    auto store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(ErrorLines(capture).empty());
    int missing = 0;
    for (int32_t i = 0; i <= acked; ++i) {
        int32_t value = store->GetInt("k/" + std::to_string(i), -1);
        if (value != i && missing++ < 5)
            ADD_FAILURE() << "k/" << i << " reads " << value << " after " << acked << " acks";
    }
    EXPECT_EQ(missing, 0);
    // The kill may land after the next index was written but before its ack.
    EXPECT_THAT(store->GetInt("latest", -1), testing::AnyOf(acked, acked + 1));
    RecordProperty("acknowledged_writes", acked + 1);
}

}  // namespace
