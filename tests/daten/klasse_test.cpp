/*
 * Checks the class settings held in the global Klasse: which command line switches a pupil may
 * use, where results are stored and which lines go back into the configuration file. Since Klasse
 * and TheSettings outlive a test, each test resets what it uses before and after.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "klasse.h"
#include "platform.h"
#include "settings.h"
#include "velmor20.h"

namespace {

TEST(TeachersLockTest, PupilsKeepOnlyTheSwitchesThatChooseNoFileOfTheirOwn) {
    ResetClass();
    struct Case {
        const char *word;
        bool pupil;  // allowed for a pupil under the lock
    } cases[] = {
        {"-c", false}, {"-r", false}, {"-fergebnis.txt", false}, {"-Fergebnis.txt", false},
        {"-d/dev/lp0", false}, {"-tTREIBER.VMP", false}, {"-s/tmp/", false},
        {"-a", true}, {"-v", true}, {"-N", true}, {"-P", true}, {"-m", true}, {"--help", true},
    };
    // The lock bites only when locked is set and teacher is not; each switch passes through all
    // three states, and the first two must allow it.
    for (const Case &c : cases) {
        Klasse.locked = false;
        EXPECT_TRUE(SwitchAllowed(c.word)) << c.word << " without a teachers' group";
        Klasse.locked = true;
        Klasse.teacher = true;
        EXPECT_TRUE(SwitchAllowed(c.word)) << c.word << " for a teacher";
        Klasse.teacher = false;
        EXPECT_EQ(SwitchAllowed(c.word), c.pupil) << c.word;
    }
    ResetClass();
}

TEST(ClassStoreTest, WithoutAStoreResultsStayWhereTheSettingsSay) {
    ResetVelmorState();
    strlcopy(TheSettings.SaveFile, "klasse.txt", sizeof TheSettings.SaveFile);
    // No store directory is set yet, so this call must leave SaveFile alone. Once storeDir is
    // filled, the same call replaces the path and turns on appending.
    UseClassStore();
    EXPECT_STREQ(TheSettings.SaveFile, "klasse.txt");
    Klasse.storeDir = "/srv/velmor/7b/lgross/";
    Klasse.login = "lgross";
    UseClassStore();
    EXPECT_STREQ(TheSettings.SaveFile, "/srv/velmor/7b/lgross/ergebnisse.txt");
    EXPECT_TRUE(TheSettings.Flags & FL_APPEND);
    ResetVelmorState();
}

TEST(ClassStoreTest, ASavedConfigurationKeepsTheClassKeys) {
    ResetClass();
    char *buf = nullptr;
    size_t len = 0;
    FILE *fp = open_memstream(&buf, &len);
    // With no key lines nothing may be written; any byte from this call would show at the front of
    // the result.
    WriteClassKeys(fp);
    Klasse.keyLines = {"klassenverzeichnis /srv/velmor", "lehrergruppe lehrer7b", "lehrergruppe lehrer7c"};
    WriteClassKeys(fp);
    // The buffer and its length are valid only after a flush or close, and the memory then belongs
    // to the caller.
    fclose(fp);
    // Written as the configuration file's lines are, in CR LF.
    EXPECT_EQ(std::string(buf, len),
              "klassenverzeichnis /srv/velmor\r\nlehrergruppe lehrer7b\r\nlehrergruppe lehrer7c\r\n");
    free(buf);
    ResetClass();
}

} // namespace
