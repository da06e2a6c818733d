// The weekday a saved configuration names in its header comment.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config.h"
#include "mainmenu.h"
#include "support.h"
#include "trainer_fixture.h"

namespace {

using WeekdayTest = TrainerTest;

// The clock starts on a Monday; each case lets days go by.
TEST_F(WeekdayTest, TheSavedConfigurationNamesTheDayOfTheWeek) {
    const struct {
        int days;
        const char *line;
    } cases[] = {
        {0, "# am Montag, dem 28. Dezember 2026"},     {1, "# am Dienstag, dem 29. Dezember 2026"},
        {2, "# am Mittwoch, dem 30. Dezember 2026"},   {3, "# am Donnerstag, dem 31. Dezember 2026"},
        {4, "# am Freitag, dem 1. Januar 2027"},       {5, "# am Samstag, dem 2. Januar 2027"},
        {6, "# am Sonntag, dem 3. Januar 2027"},
    };
    SetUpMenu();
    const std::string path = WriteFile("velmor.cfg", "");
    long long elapsed = 0;
    for (const auto &c : cases) {
        TestAdvance(c.days * 86400000LL - elapsed);
        elapsed = c.days * 86400000LL;
        // Each save a new file, written whole as it always was.
        std::filesystem::remove(path);
        SaveConfig(path.c_str());
        EXPECT_NE(ReadBytes(path).find(std::string("\r\n") + c.line + " um 10:00:00 Uhr\r\n"), std::string::npos)
            << c.line;
    }
}

} // namespace
