// The preference store when the disk fails under it: an SQLite VFS that
// passes everything to the system's VFS except the one write or sync it is
// told to fail, as a full disk, an I/O error or a short write. For every
// step of a commit: the write is refused with one error line, the earlier
// values stay readable, the store goes on taking writes, and the next open
// is clean.
#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "support/temp_dir.h"

namespace {

using engine::Log;
using engine::LogCapture;
using engine::PrefStore;

// Puts a VFS between SQLite and the disk that numbers writes and syncs and can fail one of them.
// Two tests first run a commit without a fault to learn its number of steps, then repeat it once
// per step on the same database, checking the values in memory, a further write and the values
// after reopening. The third only counts syncs. FaultyVfs must be made before a store is opened
// and outlive it, because open files point into it.
enum class Fault { Full, IoError, ShortWrite };

// The results become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
const char* FaultName(Fault fault) {
    switch (fault) {
        case Fault::Full: return "Full";
        case Fault::IoError: return "IoError";
        case Fault::ShortWrite: return "ShortWrite";
    }
    return "?";
}

/// Counts the writes and syncs of every file and fails the one numbered
/// `failAt` (from 0); -1 fails none. Installed as the default VFS while it lives.
class FaultyVfs {
public:
    FaultyVfs() {
        // Null asks for the current default, so this must come before the registration below makes
        // the wrapper the default.
        real = sqlite3_vfs_find(nullptr);
        // Copying keeps the system's other functions, such as xDelete and xAccess. They run
        // unwrapped and do not count as steps.
        vfs = *real;
        vfs.zName = "corsavo-faulty";
        // SQLite allocates this many bytes for each open file, so the size must cover the wrapper
        // and the real file object behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        // Open is static and finds its way back to this object through this pointer.
        vfs.pAppData = this;
        vfs.xOpen = Open;
        // The 1 makes it the default, which is how stores opened by path alone come to use it.
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&vfs);
        // Registering a VFS again is allowed and makes it the default once more.
        sqlite3_vfs_register(real, 1);
    }
    // SQLite keeps the address of `vfs`, and pAppData points at this object; a copy would still
    // refer to the first one.
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Restarts the numbering, so step 0 is the first write or sync after this call. It also clears
    // Failed(), so callers must read the outcome of a round before they disarm with -1.
    void FailAt(long step, Fault kind) {
        steps = 0;
        syncs = 0;
        failAt = step;
        fault = kind;
        failed = false;
    }
    long Steps() const { return steps; }
    long Syncs() const { return syncs; }
    bool Failed() const { return failed; }

private:
    // `base` must stay the first member: SQLite knows only a sqlite3_file*, and Of() casts that
    // same address back. The real file's object starts right after this struct, at `this + 1`.
    struct File {
        sqlite3_file base;
        FaultyVfs* owner;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    /// Whether this step is the one to fail.
    bool Strike() {
        // Compares first and counts afterwards. With failAt 1 the steps compare 0, 1, 2, so only
        // the second one fails and later writes go through; -1 is never reached.
        bool strike = steps++ == failAt;
        failed = failed || strike;
        return strike;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        File* wrapped = Of(file);
        // Leaves pMethods null, so if the real open fails, SQLite does not call xClose on this
        // file.
        std::memset(wrapped, 0, sizeof(File));
        // The real VFS is passed itself, not the copy, because the copy's pAppData has been
        // replaced.
        int rc = self->real->xOpen(self->real, name, wrapped->real(), flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        wrapped->owner = self;
        // Same io_methods version as the real file, so the optional calls line up.
        self->methods = *wrapped->real()->pMethods;
        self->methods.xClose = [](sqlite3_file* f) {
            int closed = Of(f)->real()->pMethods->xClose(Of(f)->real());
            return closed;
        };
        self->methods.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            return Of(f)->real()->pMethods->xRead(Of(f)->real(), buffer, amount, offset);
        };
        self->methods.xWrite = [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
            FaultyVfs* owner = Of(f)->owner;
            sqlite3_file* real = Of(f)->real();
            if (owner->Strike()) {
                switch (owner->fault) {
                    case Fault::Full: return SQLITE_FULL;
                    case Fault::IoError: return SQLITE_IOERR_WRITE;
                    case Fault::ShortWrite:
                        // Half the bytes reach the file, as when the disk fills mid-write.
                        real->pMethods->xWrite(real, buffer, amount / 2, offset);
                        return SQLITE_FULL;
                }
            }
            return real->pMethods->xWrite(real, buffer, amount, offset);
        };
        self->methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), size);
        };
        self->methods.xSync = [](sqlite3_file* f, int syncFlags) {
            // Counted before the strike, so a failed sync is included in Syncs(). A struck sync
            // gives the same error for each Fault, as the kinds differ only for writes.
            ++Of(f)->owner->syncs;
            if (Of(f)->owner->Strike()) return SQLITE_IOERR_FSYNC;
            return Of(f)->real()->pMethods->xSync(Of(f)->real(), syncFlags);
        };
        self->methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), size);
        };
        self->methods.xLock = [](sqlite3_file* f, int level) {
            return Of(f)->real()->pMethods->xLock(Of(f)->real(), level);
        };
        self->methods.xUnlock = [](sqlite3_file* f, int level) {
            return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), level);
        };
        self->methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), out);
        };
        self->methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, arg);
        };
        self->methods.xSectorSize = [](sqlite3_file* f) { return Of(f)->real()->pMethods->xSectorSize(Of(f)->real()); };
        self->methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
        };
        // The shared memory calls, which WAL mode uses, exist from version 2 of the table on; an
        // older table has no such entries to forward to.
        if (self->methods.iVersion >= 2) {
            self->methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Of(f)->real()->pMethods->xShmMap(Of(f)->real(), page, size, extend, out);
            };
            self->methods.xShmLock = [](sqlite3_file* f, int offset, int n, int lockFlags) {
                return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), offset, n, lockFlags);
            };
            self->methods.xShmBarrier = [](sqlite3_file* f) { Of(f)->real()->pMethods->xShmBarrier(Of(f)->real()); };
            self->methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), deleteFlag);
            };
        }
        // Version 3 adds the calls for memory-mapped reads.
        if (self->methods.iVersion >= 3) {
            self->methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Of(f)->real()->pMethods->xFetch(Of(f)->real(), offset, amount, out);
            };
            self->methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Of(f)->real()->pMethods->xUnfetch(Of(f)->real(), offset, page);
            };
        }
        // Set only after the real open succeeded; from here on SQLite's calls for this file go
        // through the wrappers.
        wrapped->base.pMethods = &self->methods;
        return SQLITE_OK;
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
    long steps = 0;
    long syncs = 0;
    long failAt = -1;
    Fault fault = Fault::Full;
    bool failed = false;
};

std::vector<std::string> ErrorLines(const LogCapture& capture) {
    std::vector<std::string> lines;
    for (const auto& entry : capture.Entries()) {
        if (entry.level == Log::Level::Error) lines.push_back(entry.message);
    }
    return lines;
}

class PrefStoreFaultTest : public testing::TestWithParam<Fault> {};

TEST_P(PrefStoreFaultTest, EveryStepOfACommitCanFailWithoutLosingEarlierValues) {
    TempDir folder;
    const std::string path = folder.Path() + "/prefs.db";
    FaultyVfs vfs;

    // How many writes and syncs one commit takes, on a store that already holds values.
    long commitSteps = 0;
    {
        // The inner scope closes this store before the loop opens the same file.
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("level/1/time", 41250) && store->SetString("settings/sound", "on"));
        // Fails nothing but sets the count to zero, so Steps() below covers this one SetInt and
        // not the opening or the two writes before it.
        vfs.FailAt(-1, GetParam());
        ASSERT_TRUE(store->SetInt("level/2/time", 1));
        commitSteps = vfs.Steps();
    }
    ASSERT_GT(commitSteps, 1) << "a commit writes and syncs";

    int refused = 0;
    for (long step = 0; step < commitSteps; ++step) {
        SCOPED_TRACE("fault at step " + std::to_string(step) + " of " + std::to_string(commitSteps));
        LogCapture capture;
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(ErrorLines(capture).empty());
        // Read anew each round, because the round before may have saved its value: after a refusal
        // at 1 the next round starts at 1 again, after a success at 2.
        const int32_t before = store->GetInt("level/2/time");

        vfs.FailAt(step, GetParam());
        bool saved = store->SetInt("level/2/time", before + 1);
        bool struck = vfs.Failed();
        vfs.FailAt(-1, GetParam());
        // Without this a round whose commit took fewer steps would pass with no fault at all.
        ASSERT_TRUE(struck);
        // A struck step need not refuse the write. Either answer is accepted here, but memory must
        // agree with it.
        if (!saved) {
            ++refused;
            // Said once, with the key and the reason; memory keeps what the call reported.
            auto errors = ErrorLines(capture);
            ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
            EXPECT_NE(errors[0].find("\"level/2/time\""), std::string::npos) << errors[0];
            EXPECT_EQ(store->GetInt("level/2/time"), before);
        } else {
            EXPECT_EQ(store->GetInt("level/2/time"), before + 1);
        }
        EXPECT_EQ(store->GetInt("level/1/time"), 41250);
        EXPECT_EQ(store->GetString("settings/sound"), "on");

        // The store plays on: the next write goes through.
        capture.Clear();
        EXPECT_TRUE(store->SetInt("level/3/time", static_cast<int32_t>(step)));
        EXPECT_TRUE(capture.Entries().empty());
        // Closes the store, so the values checked next come from the file and not from memory.
        store.reset();

        // The next start is clean, with every earlier value; the faulted one is old or new.
        store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.Entries().empty()) << capture.Entries()[0].message;
        EXPECT_EQ(store->GetInt("level/1/time"), 41250);
        EXPECT_EQ(store->GetString("settings/sound"), "on");
        EXPECT_EQ(store->GetInt("level/3/time"), step);
        int32_t after = store->GetInt("level/2/time");
        // With `before` at 1, a refused write must read back as 1, while one reported as saved may
        // read as 1 or 2.
        EXPECT_TRUE(after == before || (saved && after == before + 1)) << after;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        }
    }
    // Guards the loop itself: if each fault were absorbed, the branch for refused writes would
    // never have run.
    EXPECT_GT(refused, 0) << "no step of the commit was one that counts";
}

TEST_P(PrefStoreFaultTest, EveryStepOfABatchCanFailAndTheStoreThenReadsAsTheFile) {
    TempDir folder;
    const std::string path = folder.Path() + "/prefs.db";
    FaultyVfs vfs;
    // Each call stands before `&& ok`, so a failed one does not skip those after it, and Commit
    // runs in any case. Both the version and the number come from `starts`, so a half-stored batch
    // would show as a mismatch, such as "v2" beside 1.
    auto startWrites = [](PrefStore& store, int32_t starts) {
        PrefStore::Batch batch(store);
        bool ok = store.SetString("misc/version", "v" + std::to_string(starts));
        ok = store.SetInt("misc/numappstarts", starts) && ok;
        ok = store.SetString("settings/language", "es") && ok;
        return batch.Commit() && ok;
    };

    long batchSteps = 0;
    {
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("level/1/time", 41250));
        vfs.FailAt(-1, GetParam());
        ASSERT_TRUE(startWrites(*store, 1));
        // Taken while the store is still open, so steps made by closing it are not counted.
        batchSteps = vfs.Steps();
    }
    // One step is enough here, unlike for a single write: a batch need not sync, as the last test
    // shows.
    ASSERT_GT(batchSteps, 0);

    int refused = 0;
    for (long step = 0; step < batchSteps; ++step) {
        SCOPED_TRACE("fault at step " + std::to_string(step) + " of " + std::to_string(batchSteps));
        LogCapture capture;
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        const int32_t before = store->GetInt("misc/numappstarts");

        vfs.FailAt(step, GetParam());
        bool saved = startWrites(*store, before + 1);
        bool struck = vfs.Failed();
        vfs.FailAt(-1, GetParam());
        ASSERT_TRUE(struck);
        if (!saved) {
            ++refused;
            EXPECT_FALSE(ErrorLines(capture).empty());
            // All of the batch or none of it: memory is what the file holds.
            EXPECT_EQ(store->GetInt("misc/numappstarts"), before);
            EXPECT_EQ(store->GetString("misc/version"), "v" + std::to_string(before));
        } else {
            EXPECT_EQ(store->GetInt("misc/numappstarts"), before + 1);
        }
        EXPECT_EQ(store->GetInt("level/1/time"), 41250);
        // Whatever the faulted batch left in memory, old or new, must be what the file gives after
        // reopening. This is stricter than for a single write, where a saved value may read back
        // as the old one.
        const int32_t inMemory = store->GetInt("misc/numappstarts");

        // The store plays on, and what it read is what the next start reads.
        capture.Clear();
        EXPECT_TRUE(store->SetInt("level/3/time", static_cast<int32_t>(step)));
        EXPECT_TRUE(capture.Entries().empty());
        store.reset();
        store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(capture.Entries().empty()) << capture.Entries()[0].message;
        EXPECT_EQ(store->GetInt("misc/numappstarts"), inMemory);
        EXPECT_EQ(store->GetString("misc/version"), "v" + std::to_string(inMemory));
        EXPECT_EQ(store->GetInt("level/3/time"), step);
        EXPECT_EQ(store->GetInt("level/1/time"), 41250);
    }
    EXPECT_GT(refused, 0) << "no step of the batch was one that counts";
}

TEST(PrefStoreSyncTest, AStartWaitsForTheDiskOnlyForTheWritesThatAreNotABatch) {
    TempDir folder;
    const std::string path = folder.Path() + "/prefs.db";
    FaultyVfs vfs;
    {
        auto store = PrefStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetInt("level/1/time", 41250));
    }

    // Only resets the counters; with -1 the kind of fault does not matter.
    vfs.FailAt(-1, Fault::Full);
    auto store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(vfs.Syncs(), 0) << "opening";
    {
        // Commit is not called: the batch ends with its scope, and the last check of this test
        // shows that its values were stored.
        PrefStore::Batch batch(*store);
        ASSERT_TRUE(store->SetString("misc/version", "2.0"));
        ASSERT_TRUE(store->SetInt("misc/numappstarts", 2));
        ASSERT_TRUE(store->SetString("settings/language", "en"));
    }
    EXPECT_EQ(vfs.Syncs(), 0) << "the start's batch";
    ASSERT_TRUE(store->SetInt("level/1/time", 40000));
    // The count was still 0 after the batch, so these syncs belong to the single write alone.
    const long single = vfs.Syncs();
    EXPECT_GE(single, 1) << "a single write waits for the disk";
    store.reset();
    EXPECT_EQ(vfs.Syncs(), single) << "closing";

    store = PrefStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("level/1/time"), 40000);
    EXPECT_EQ(store->GetInt("misc/numappstarts"), 2);
}

// Runs both parameterised tests once per kind of fault, six tests in all.
INSTANTIATE_TEST_SUITE_P(Faults, PrefStoreFaultTest, testing::Values(Fault::Full, Fault::IoError, Fault::ShortWrite),
                         [](const testing::TestParamInfo<Fault>& paramInfo) {
                             return std::string(FaultName(paramInfo.param));
                         });

}  // namespace
