// The preference store opened on a file of fuzzed bytes: whatever the file
// holds, opening answers a store (the file kept or set aside) or nothing,
// and a store that opened reads, writes and reopens.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/pref_store.h"
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static engine::LogCapture quiet;
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "corsavo-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return fs::path(pattern);
    }();
    quiet.Clear();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
    const std::string path = (folder / "prefs.db").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    auto store = engine::PrefStore::Open(path);
    if (store == nullptr) return 0;
    for (const auto& entry : store->Entries()) (void)store->GetString(entry.key);
    if (!store->SetInt("misc/numappstarts", 1) || !store->SetString("settings/sound", "on")) return 0;
    store.reset();
    store = engine::PrefStore::Open(path);
    // A store that took both writes has them after reopening.
    if (store == nullptr || store->GetInt("misc/numappstarts") != 1 || store->GetString("settings/sound") != "on") {
        std::abort();
    }
    return 0;
}
