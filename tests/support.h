// What the test suites share: a scratch directory, whole-file reads and
// writes, and what the screen shows.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "testbackend.h"

// A fresh directory under the system's temporary directory, removed with
// everything in it when the test ends (also when it fails), whatever
// permissions the test left on it.
class TempDir {
public:
    TempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "velmor-XXXXXX").string();
        path_ = mkdtemp(templ.data()) ? templ : "";
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    // The path of rel inside the directory.
    std::string operator/(const std::string &rel) const { return path_ + "/" + rel; }

    // Creates the file rel (and nothing else) with the given bytes.
    void File(const std::string &rel, const std::string &bytes = "") const {
        std::ofstream(*this / rel, std::ios::binary) << bytes;
    }
    // Creates the directory rel with the parents it lacks.
    void Dir(const std::string &rel) const { std::filesystem::create_directories(*this / rel); }

private:
    std::string path_;
};

// The bytes of the file at path.
inline std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes bytes as the whole file at path.
inline void WriteBytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// True when the screen as last presented shows text (code page 437) on
// one of its rows.
inline bool ScreenShows(const std::string &text) {
    for (int y = 1; y <= 25; ++y)
        if (TestRow(y).find(text) != std::string::npos) return true;
    return false;
}

// Names the cases of a parameterised test by their parameter's member name.
struct CaseName {
    template <class T>
    std::string operator()(const testing::TestParamInfo<T> &p) const {
        return p.param.name;
    }
};
