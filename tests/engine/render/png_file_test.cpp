// Screenshots and other PNGs are written whole or not at all.
#include <SDL.h>
#include <SDL_image.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/png_file.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// Noise, so the PNG cannot shrink below a few hundred kilobytes.
SurfacePtr Picture(int size) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888), SDL_FreeSurface);
    auto* pixels = static_cast<uint32_t*>(surface->pixels);
    uint32_t state = 12345;
    // Four-byte pixels leave no padding at the end of a row, so one running index covers the whole
    // square.
    for (int i = 0; i < size * size; ++i) {
        // Unsigned arithmetic wraps around on overflow, and the fixed start value gives the same
        // noise on every run.
        state = state * 1664525u + 1013904223u;
        pixels[i] = state | 0xFF000000u;
    }
    return surface;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    // The iteration order is unspecified, but the tests expect a single name, so nothing needs
    // sorting.
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

TEST(PngFileTest, WritesAPngThatLoadsBackAndLeavesNothingElse) {
    TempDir dir;
    std::string path = dir.Path() + "/shot.png";
    auto picture = Picture(64);
    std::string error;
    ASSERT_TRUE(engine::WritePngFile(picture.get(), path, error)) << error;
    SurfacePtr loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 64);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"shot.png"});
    // The mask can be read just by setting it, so it is set to 0 and put straight back. With a
    // mask of 022 the file should have mode 0666 & ~022 = 0644.
    mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0666 & ~mask)) << "as any new file, not private";
}

TEST(PngFileTest, AFullDeviceIsAnErrorWithTheReason) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto picture = Picture(256);
    std::string error;
    EXPECT_FALSE(engine::WritePngFile(picture.get(), "/dev/full", error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device is written to, never replaced";
}

TEST(PngFileTest, AFailedWriteKeepsTheEarlierFileAndNoPartOfTheNewOne) {
    TempDir dir;
    std::string path = dir.Write("shot.png", "the earlier picture");
    // In a child with a file size limit, where every write past 64 kB fails as on a full disk.
    pid_t child = fork();
    // The child reports through its exit code, as a failed EXPECT there would not reach the
    // parent: 0 is the expected failure, 1 another outcome, 3 a limit that could not be set. _exit
    // skips destructors, so the child's copy of dir is not torn down while the parent still needs
    // the folder.
    if (child == 0) {
        // The default action of SIGXFSZ ends the process; with it ignored, the oversized write
        // fails with EFBIG, whose text is "File too large".
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{rlim_t{64} * 1024, rlim_t{64} * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        auto picture = Picture(512);
        std::string error;
        bool written = engine::WritePngFile(picture.get(), path, error);
        _exit(!written && error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail with the system's reason";
    EXPECT_EQ(ReadAll(path), "the earlier picture");
    // A partial or temporary file left behind would show up as a second name.
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"shot.png"});
}

TEST(PngFileTest, AFolderOrAMissingFolderIsRefusedWithTheReason) {
    TempDir dir;
    auto picture = Picture(8);
    std::string error;
    EXPECT_FALSE(engine::WritePngFile(picture.get(), dir.Path(), error));
    EXPECT_EQ(error, "it is a folder");
    // error still holds the folder message here, so the equality below also shows that this call
    // replaces the text rather than adding to it.
    EXPECT_FALSE(engine::WritePngFile(picture.get(), dir.Path() + "/no/shot.png", error));
    EXPECT_EQ(error, "cannot create a file in its folder: No such file or directory");
}

}  // namespace
