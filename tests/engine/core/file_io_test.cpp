// Replacing a file whole, and reading through a pipe that hands its bytes
// over in pieces.
#include "engine/core/file_io.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

size_t FilesIn(const std::string& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

TEST(FileIoTest, AReplacedFileIsTheOldOneOrTheWholeNewOneAndNoTemporaryStays) {
    TempDir dir;
    const std::string path = dir.Write("entry", "old");

    // A write that fails part-way leaves the earlier file as it was.
    EXPECT_FALSE(engine::ReplaceFile(path, [](std::FILE* out) {
        std::fputs("half of the ne", out);
        return false;
    }));
    EXPECT_EQ(engine::ReadFile(path), "old");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    EXPECT_TRUE(engine::ReplaceFile(path, [](std::FILE* out) { return std::fputs("new", out) >= 0; }));
    EXPECT_EQ(engine::ReadFile(path), "new");
    EXPECT_EQ(FilesIn(dir.Path()), 1u);

    // A folder that is not there: nothing to write into, and nothing made.
    EXPECT_FALSE(engine::ReplaceFile(dir.Path() + "/missing/entry", [](std::FILE*) { return true; }));
    EXPECT_EQ(engine::ReadFile(dir.Path() + "/missing/entry"), std::nullopt);
}

TEST(FileIoTest, PipesAreReadWholeOrToTheirEnd) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string text(100000, 'x');  // more than a pipe holds at once
    pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(fds[0]);
        _exit(engine::WriteAll(fds[1], text) ? 0 : 1);
    }
    close(fds[1]);
    char head[10];
    ASSERT_TRUE(engine::ReadExactly(fds[0], head, sizeof head));
    EXPECT_EQ(std::string(head, sizeof head), text.substr(0, sizeof head));
    EXPECT_EQ(engine::ReadToEnd(fds[0]), text.substr(sizeof head));
    EXPECT_FALSE(engine::ReadExactly(fds[0], head, 1)) << "the end of the pipe is not a byte";
    close(fds[0]);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
