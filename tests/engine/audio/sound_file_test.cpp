// Sound files are read only as local regular files of a bounded size.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "support/temp_dir.h"

namespace {

// Puts one path of each kind into a temporary folder and runs them as a table through
// ReadLocalSoundFile, comparing both the result and the exact error text. The refusals come from
// the path's form, the kind of file or its size. A last step hands a file of noise to
// DecodeAudioFile, which must return null and give a reason.
TEST(SoundFile, OnlyALocalRegularFileOfBoundedSizeIsRead) {
    TempDir dir;
    const std::string folder = dir.Path() + "/folder";
    std::filesystem::create_directories(folder);
    const std::string fifo = dir.Path() + "/fifo";
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so a reader
    // that simply opened it would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = dir.Path() + "/big.wav";
    // One byte past the limit is the smallest size that must be refused.
    std::filesystem::resize_file(dir.Write("big.wav", ""), engine::MAX_SOUND_FILE_BYTES + 1);
    dir.Write("empty.wav", "");
    dir.Write("ok.bin", "RIFF1234WAVE");

    struct Case {
        std::string path;
        std::string error;  // "" when it reads
    };
    const std::vector<Case> cases = {
        {"file://" + dir.Path() + "/ok.bin", "an address, not a path of a local file"},
        {"http://example.com/a.wav", "an address, not a path of a local file"},
        {dir.Path() + "/missing.wav", "no such file"},
        {folder, "a folder, not a file"},
        {fifo, "not a regular file"},
        {big, "larger than 32 MiB"},
        {dir.Path() + "/empty.wav", "an empty file, no WAV or other sound"},
        {dir.Path() + "/ok.bin", ""},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        std::string error;
        const bool ok = engine::ReadLocalSoundFile(c.path, bytes, error);
        EXPECT_EQ(ok, c.error.empty()) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        if (ok) {
            // "RIFF", "1234" and "WAVE" make 4 + 4 + 4 bytes.
            EXPECT_EQ(bytes.size(), 12u);
        }
    }
    // Random bytes, whatever the name says, decode to nothing headless.
    std::string error;
    dir.Write("noise.wav", std::string(4096, '\x5a'));
    EXPECT_EQ(engine::DecodeAudioFile(dir.Path() + "/noise.wav", "noise", error), nullptr);
    EXPECT_FALSE(error.empty());
}

}  // namespace
