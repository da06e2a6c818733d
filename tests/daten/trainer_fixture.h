// What the trainer tests share: a clean state for every test and a
// temporary directory for the files a test reads.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "console.h"
#include "support.h"
#include "testbackend.h"
#include "texts.h"
#include "velmor20.h"

class TrainerTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        // A parameterised test's name holds a slash: one directory, not a
        // parent left behind with the case below it.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = std::filesystem::temp_directory_path() / ("velmor-" + std::to_string(getpid()) + "-" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
        ResetVelmorState();
    }

    // Writes bytes to a file in the temporary directory; returns its path.
    std::string WriteFile(const std::string &name, const std::string &bytes) {
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }

    std::string Dir() const { return dir_.string(); }

    // The lines of the loaded text, a null entry read as empty.
    static std::vector<std::string> Lines() {
        std::vector<std::string> v;
        for (int i = 0; i < TheText.Zeilen; ++i) v.push_back(TheText.TextZeile[i] ? TheText.TextZeile[i] : "");
        return v;
    }

    std::filesystem::path dir_;
};
