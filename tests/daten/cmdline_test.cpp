/*
 * Feeds made-up command lines to ReadArgs and compares what it returns, prints and stores in the
 * global settings with the expected values. Run builds the argument vector, keeps the captured
 * standard output in the fixture and hands back the result: -1 where the options were accepted, 0
 * or 10 where the program is to end. The settings outlive a call, so the loops over cases call
 * ResetVelmorState before each run. Queued keys and the test screen show whether a message came up
 * and waited.
 */
#include <cstring>
#include <string>
#include <vector>

#include "colours.h"
#include "cp437.h"
#include "druckert.h"
#include "program.h"
#include "request.h"
#include "results.h"
#include "settings.h"
#include "texts.h"
#include "trainer_fixture.h"
#include "velmor20.h"

namespace {

class CmdlineTest : public TrainerTest {
protected:
    // Runs ReadArgs on the words and returns its result; the standard
    // output it produced goes to out.
    int Run(std::vector<std::string> words) {
        // words is a copy, so the caller's table keeps its rows. The program name has to go in
        // before the pointers are taken, because inserting moves the strings.
        words.insert(words.begin(), "velmor");
        std::vector<char *> argv;
        // The pointers lead into the strings of words, which must stay alive and unchanged until
        // ReadArgs returns.
        for (std::string &w : words) argv.push_back(w.data());
        testing::internal::CaptureStdout();
        int rc = ReadArgs(static_cast<int>(argv.size()), argv.data());
        out = testing::internal::GetCapturedStdout();
        return rc;
    }
    // Replaced by the next Run, so check it before calling again.
    std::string out;
};

struct SwitchCase {
    std::vector<std::string> words;
    int flags;
    const char *saveFile;
    const char *printerName;
    const char *vmtDir;
    int fileReqFlags;
};

// Flags start as 0x10 and each option changes its own bit: -a, -c, -N and a file name give 0x10 +
// 0x04 + 0x40 + 0x08 = 0x5C. -N, -P and -v toggle, so giving one twice restores 0x10. Letters
// after -a are ignored, backslashes in paths become slashes, and -s adds the closing separator
// unless it is there or the name is empty.
TEST_F(CmdlineTest, SwitchesSetTheirVariables) {
    const SwitchCase cases[] = {
        {{}, 0x10, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-a"}, 0x14, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-axyz"}, 0x14, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-c"}, 0x50, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-N"}, 0x18, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-N", "-N"}, 0x10, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-P"}, 0x00, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-P", "-P"}, 0x10, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-v"}, 0x30, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-v", "-v"}, 0x10, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-r"}, 0x10, "save_vmt.txt", "LPT1", "", 0x04},
        {{"-Fres.txt"}, 0x11, "res.txt", "LPT1", "", 0x24},
        {{"-fC:\\vm\\res.txt"}, 0x10, "C:/vm/res.txt", "LPT1", "", 0x24},
        {{"-dC:\\druck.prn"}, 0x10, "save_vmt.txt", "C:/druck.prn", "", 0x24},
        {{"-d"}, 0x10, "save_vmt.txt", "", "", 0x24},
        {{"-sC:\\VM"}, 0x10, "save_vmt.txt", "LPT1", "C:/VM/", 0x24},
        {{"-sC:\\VM\\"}, 0x10, "save_vmt.txt", "LPT1", "C:/VM/", 0x24},
        {{"-s/srv/texte/"}, 0x10, "save_vmt.txt", "LPT1", "/srv/texte/", 0x24},
        {{"-s"}, 0x10, "save_vmt.txt", "LPT1", "", 0x24},
        {{"-a", "-c", "-N", "-fx.txt"}, 0x5C, "x.txt", "LPT1", "", 0x24},
    };
    for (const SwitchCase &c : cases) {
        // Without this the toggling options would start from the previous row's flags.
        ResetVelmorState();
        std::string label = c.words.empty() ? "(none)" : c.words[0];
        EXPECT_EQ(Run(c.words), -1) << label;
        EXPECT_EQ(TheSettings.Flags, c.flags) << label;
        EXPECT_STREQ(TheSettings.SaveFile, c.saveFile) << label;
        EXPECT_STREQ(PrinterName, c.printerName) << label;
        EXPECT_STREQ(TheSettings.VMTDir, c.vmtDir) << label;
        EXPECT_EQ(TheSettings.FileReqFlags, c.fileReqFlags) << label;
        EXPECT_EQ(out, "") << label;
    }
}

// A path too long for its buffer is refused whole, never cut: the cut one
// would name another file (a directory of 254 characters plus the
// separator fills VMTDir; one more and the separator would be lost).
TEST_F(CmdlineTest, PathsThatDoNotFitAreRefused) {
    // File names may have 255 characters, so 256 are refused. A directory needs room for its
    // separator too, so 254 + 1 still fits and 255 + 1 does not.
    const std::string fits(254, 'd'), full(255, 'f'), over(256, 'o');
    for (const std::string &word : {"-F" + over, "-f" + over, "-d" + over, "-t" + over, "-s" + full}) {
        ResetVelmorState();
        EXPECT_EQ(Run({word}), 10) << word.substr(0, 2);
        EXPECT_NE(out.find("Pfad zu lang"), std::string::npos) << word.substr(0, 2);
        // All four names are checked for every word, so a refused path can't have landed in
        // another option's buffer either.
        EXPECT_STREQ(TheSettings.SaveFile, "save_vmt.txt");
        EXPECT_STREQ(PrinterName, "LPT1");
        EXPECT_STREQ(PrinterDriverName, "");
        EXPECT_STREQ(TheSettings.VMTDir, "");
    }
    ResetVelmorState();
    // The longest accepted lengths, to pin the limit from the other side.
    EXPECT_EQ(Run({"-s" + fits, "-f" + full}), -1);
    EXPECT_EQ(TheSettings.VMTDir, fits + "/");
    EXPECT_EQ(TheSettings.SaveFile, full);
}

// A wrong character shows in inverse video, since no colour marks it.
TEST_F(CmdlineTest, MonochromeSetsTheColours) {
    EXPECT_EQ(Run({"-m"}), -1);
    // The default 0x10 plus the monochrome bit 0x02. The pairs below are 7 on 0 for the
    // highlighted file and 0 on 7 for an error.
    EXPECT_EQ(TheSettings.Flags, 0x12);
    EXPECT_EQ(FR_HI_FILE, 7);
    EXPECT_EQ(FR_HI_BACK, 0);
    EXPECT_EQ(Scheme().InputBG, 0);
    EXPECT_EQ(Scheme().FehlerCol, 0);
    EXPECT_EQ(Scheme().ErrorBG, 7);
}

struct EndCase {
    std::vector<std::string> words;
    int rc;
    std::string firstLine;  // printed before the help, if any
    bool help;
};

// An unknown option or a plain word returns 10 and prints the help; -f or -F without a name
// returns 0 and prints just the hint. In the row with -xc the message names that word alone, since
// parsing stops there.
TEST_F(CmdlineTest, BadWordsAndMissingNamesEndTheProgram) {
    const EndCase cases[] = {
        {{"-x"}, 10, "Unbekannte Option -x\n", true},
        {{"-"}, 10, "Unbekannte Option -\n", true},
        {{"-A"}, 10, "Unbekannte Option -A\n", true},
        {{"text.vmt"}, 10, "", true},
        {{"-a", "-xc", "-c"}, 10, "Unbekannte Option -xc\n", true},
        {{"-f"}, 0, "Bitte  -f<Dateiname>  angeben!\n", false},
        {{"-F"}, 0, "Bitte  -f<Dateiname>  angeben!\n", false},
    };
    for (const EndCase &c : cases) {
        ResetVelmorState();
        EXPECT_EQ(Run(c.words), c.rc) << c.words.back();
        // OptionsHelp is held in code page 437 while the output is UTF-8, so it is converted
        // before comparing.
        std::string expected = c.firstLine + (c.help ? Cp437ToUtf8(OptionsHelp) : "");
        EXPECT_EQ(out, expected) << c.words.back();
        // An option that stands after the bad word, or that lacks its name, must leave no flag
        // behind.
        EXPECT_EQ(TheSettings.Flags & (FL_NOASK | FL_CFGMENU), 0) << c.words.back();
    }
}

TEST_F(CmdlineTest, LongOptionsForHelpAndVersionEndWithZero) {
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_EQ(out, Cp437ToUtf8(OptionsHelp));
    // --version ends the parsing, so the unknown -x behind it no longer turns the result into 10.
    EXPECT_EQ(Run({"-a", "--version", "-x"}), 0);
    // rfind with position 0 tests for a prefix; the text stops after the century because the build
    // date varies.
    EXPECT_EQ(out.rfind("velmor 2.0, erstellt am 20", 0), 0u) << out;
    EXPECT_NE(out.find(", Stand "), std::string::npos) << out;
    EXPECT_EQ(Run({"--hilfe"}), 10);
    EXPECT_EQ(out, "Unbekannte Option --hilfe\n" + Cp437ToUtf8(OptionsHelp));
}

TEST_F(CmdlineTest, HelpIsPrintedAsUtf8WithEveryLine) {
    Run({"-?"});
    EXPECT_NE(out.find("\n  Kommandozeilen-Optionen sind:\n   -F<Dateiname> ... speichere ohne Nachfrage ...\n"),
              std::string::npos);
    EXPECT_NE(out.find("                     anhängen, alte Datei nicht überschreiben\n"), std::string::npos);
    EXPECT_NE(out.find("   -r .............. schalte Eingeschränkt-Modus bei der Dateiauswahl ab\n"), std::string::npos);
    EXPECT_NE(out.find("   -N .............. Frage nach Namen für die Speicher-Datei\n"), std::string::npos);
    EXPECT_NE(out.find("   -t<Druckertreiber> benutze Druckertreiber-Datei <Druckertreiber>\n"), std::string::npos);
    EXPECT_NE(out.find("   -m .............. ändere Farben für Monochrom-Bildschirm\n\n"), std::string::npos);
    // One line break before the help text's own 19, so adding or removing an option line means
    // changing this number.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1 + 19);
}

TEST_F(CmdlineTest, MissingPrinterDriverIsReportedAndParsingGoesOn) {
    // The Enter is for the message box; that no key is left afterwards shows the box did appear
    // and wait.
    TestKey(13);
    EXPECT_EQ(Run({"-t" + Dir() + "/fehlt.vmp", "-a"}), -1);
    EXPECT_EQ(TestKeysLeft(), 0u);
    // The name is kept although loading failed, and the -a behind it still sets 0x04.
    EXPECT_EQ(std::string(PrinterDriverName), Dir() + "/fehlt.vmp");
    EXPECT_EQ(TheSettings.Flags, 0x14);
    EXPECT_TRUE(ScreenShows("Ich kann den angegebenen Druckertreiber nicht laden!"));
}

TEST_F(CmdlineTest, PrinterDriverThatLoadsShowsNothing) {
    // An empty driver file counts as loadable.
    std::string driver = WriteFile("dj.vmp", "");
    TestKey(13);
    EXPECT_EQ(Run({"-t" + driver}), -1);
    // The Enter is still queued, so no message asked for it.
    EXPECT_EQ(TestKeysLeft(), 1u);
    EXPECT_STREQ(PrinterDriverName, driver.c_str());
}

} // namespace
