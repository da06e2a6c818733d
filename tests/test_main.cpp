// Runs every test of one program on the scripted backend with a fixed time
// zone, so that clock-dependent results do not depend on the machine, in a
// scratch directory of its own, so that the files a program writes beside
// its results (the exercise history) stay out of the build tree.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char **argv) {
    setenv("TZ", "UTC0", 1);
    tzset();
    setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    std::string scratch = (std::filesystem::temp_directory_path() / "velmor-run-XXXXXX").string();
    if (!mkdtemp(scratch.data()) || chdir(scratch.c_str()) != 0) return 1;
    int result = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return result;
}
