// Runs every test of one program on the scripted backend with a fixed time
// zone, so that clock-dependent results do not depend on the machine.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char **argv) {
    setenv("TZ", "UTC0", 1);
    tzset();
    setlocale(LC_ALL, "C");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
