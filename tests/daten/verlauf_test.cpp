// The footer of the history view: how many exercises there are and what
// the charts show, whole within the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "history.h"
#include "historylog.h"
#include "mainmenu.h"
#include "mainscreen.h"
#include "platform.h"
#include "progress.h"
#include "progressviews.h"
#include "results.h"
#include "settings.h"
#include "support.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class VerlaufTest : public TrainerTest {
protected:
    // The base class must run first: it resets the shared state and creates dir_, which the path
    // of the save file needs.
    void SetUp() override {
        TrainerTest::SetUp();
        SetUpMenu();
        SetUpProgressMenu();
        strcpy(TheSession.UserName, "Erika M\x81ller");
        strlcopy(TheSettings.SaveFile, (dir_ / "res.txt").c_str(), sizeof TheSettings.SaveFile);
    }

    // A history of n exercises of the learner.
    static void Records(int n) {
        // This is the session's user name in UTF-8; the session holds the same letter as the
        // single code page 437 byte 0x81.
        HistoryRecord r;
        r.name = "Erika M\xC3\xBCller";
        r.zeit = "2026-12-20T10:00:00+00:00";
        r.text = "A.VMT";
        r.anschlaege = 300;
        r.sekunden = 60;
        std::string file = HistoryHeader() + "\n";
        for (int k = 0; k < n; ++k) file += FormatRecord(r) + "\n";
        WriteBytes(HistoryPath(), file);
    }
};

TEST_F(VerlaufTest, TheFooterFitsTheFrame) {
    // One exercise has its own singular sentence. The charts show at most 30, so 2 records give
    // "letzten 2" but 31 give "letzten 30".
    const struct {
        int records;
        const char *footer;
    } cases[] = {
        {1, "1 \x9A" "bung im Verlauf, der Balken zeigt sie"},
        {2, "2 \x9A" "bungen im Verlauf, die Balken zeigen die letzten 2 (neueste rechts)"},
        {31, "31 \x9A" "bungen im Verlauf, die Balken zeigen die letzten 30 (neueste rechts)"},
        {10000, "10000 \x9A" "bungen im Verlauf, die Balken zeigen die letzten 30 (neueste rechts)"},
    };
    for (const auto &c : cases) {
        Records(c.records);
        TestKey(13);
        ShowVerlauf();
        std::string footer = c.footer;
        // Columns 3 to 78 are 76 cells, and a character is one byte here. The longest footer has
        // 75, so one blank is added. An expected text longer than 76 would make the unsigned
        // subtraction wrap round.
        EXPECT_EQ(TestText(3, 78, 22), footer + std::string(76 - footer.size(), ' ')) << c.records;
    }
}

} // namespace
