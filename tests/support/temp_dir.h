// A fresh directory below the test temp folder, removed again at the end.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

class TempDir {
public:
    TempDir() {
        std::string pattern = testing::TempDir() + "corsavo-XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        EXPECT_FALSE(path.empty()) << "cannot create a temp dir";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path; }
    /// Writes `text` to the relative path, creating folders.
    std::string Write(const std::string& relative, const std::string& text) const {
        std::filesystem::path file = std::filesystem::path(path) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

private:
    std::string path;
};
