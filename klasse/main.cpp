// velmor-klasse: sets up and checks a class store for the administrator,
// and exports or deletes a pupil's data.
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "accounts.h"
#include "setup.h"

namespace {

// Turns the command line into a call of one routine. Help and the browser-account words are
// answered first; everything else needs root and an absolute store path. The words then fill a
// Store, Resolve completes it with the parent directory, the group names and their ids, and the
// chosen subcommand gets it by reference. Exit code 2 stands for a wrong call or a missing root, 1
// for a store that cannot be resolved; otherwise the routine's own result is returned.
const char *const Usage =
    "Aufruf (als root):\n"
    "  velmor-klasse VERZEICHNIS LEHRERGRUPPE [--web KONTO]\n"
    "                [--trainer PFAD] [--bericht PFAD]\n"
    "      legt den Klassenspeicher an oder prüft ihn und gibt Trainer und\n"
    "      Bericht die Rechte der Gruppe velmor; mit --web für den Server\n"
    "      velmor-web, der als KONTO läuft\n"
    "  velmor-klasse VERZEICHNIS LEHRERGRUPPE export LOGIN ZIEL\n"
    "      kopiert die Daten eines Schülers in das neue Verzeichnis ZIEL\n"
    "  velmor-klasse VERZEICHNIS LEHRERGRUPPE loeschen LOGIN|--alle\n"
    "      löscht die Daten eines Schülers oder der ganzen Klasse\n"
    "  velmor-klasse schueler|lehrer VERZEICHNIS LOGIN [NAME]\n"
    "      setzt das Passwort eines Kontos für den Browser (von der Standardeingabe)\n"
    "  velmor-klasse entfernen VERZEICHNIS LOGIN\n"
    "  velmor-klasse liste VERZEICHNIS\n"
    "Das VERZEICHNIS heißt wie die Gruppe der Schüler, etwa /srv/velmor/klasse7b.\n";

// The browser's accounts; their file's owner and mode decide who may
// change them, so these need no root.
const char *const AccountCommands[] = {"schueler", "lehrer", "entfernen", "liste"};

// The subcommands after the store and its group; one more is one more row.
struct Command {
    const char *name;
    int (*run)(Store &);
};
const Command Commands[] = {
    {"export", ExportPupil},
    {"loeschen", DeletePupil},
};

int WrongUsage(const std::string &why) {
    fprintf(stderr, "velmor-klasse: %s\n%s", why.c_str(), Usage);
    return 2;
}

// Resolves the store's directory and groups; false after a message.
bool Resolve(Store &s) {
    std::string dir = s.dir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // main has let only absolute paths through, so a slash is found. "/srv/velmor/klasse7b/" loses
    // its last slash and splits into root "/srv/velmor" and pupils "klasse7b"; for "/klasse7b" the
    // slash is at 0 and root must be "/", not empty.
    size_t slash = dir.rfind('/');
    if (dir == "/") {
        fprintf(stderr, "velmor-klasse: Ein Klassenspeicher liegt unter einem Verzeichnis, nicht in /.\n");
        return false;
    }
    s.dir = dir;
    s.root = slash == 0 ? "/" : dir.substr(0, slash);
    s.pupils = dir.substr(slash + 1);
    // getgrnam may reuse one static record, so after the second call this pointer is good only for
    // the null test.
    const struct group *pupils = getgrnam(s.pupils.c_str());
    const struct group *teachers = getgrnam(s.teachers.c_str());
    if (!pupils) {
        fprintf(stderr,
                "velmor-klasse: Die Gruppe der Schüler „%s“ gibt es nicht (das Verzeichnis heißt wie sie).\n",
                Shown(s.pupils).c_str());
        return false;
    }
    if (!teachers) {
        fprintf(stderr, "velmor-klasse: Die Lehrergruppe „%s“ gibt es nicht.\n", Shown(s.teachers).c_str());
        return false;
    }
    // Copied out before TrainerGroup, which calls getgrnam again and may overwrite the record.
    s.teachersGid = teachers->gr_gid;
    return TrainerGroup(s.trainerGid);
}

} // namespace

int main(int argc, char **argv) {
    if (argc >= 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(Usage, stdout);
        return 0;
    }
    // Must come before the root check, as these commands run without root. They cannot hide a
    // store, whose path has to start with a slash.
    for (const char *word : AccountCommands)
        if (argc >= 2 && strcmp(argv[1], word) == 0)
            return AccountCommand("velmor-klasse", std::vector<std::string>(argv + 1, argv + argc));
    if (argc < 3) return WrongUsage("zu wenige Angaben");
    if (geteuid() != 0) {
        fprintf(stderr, "velmor-klasse: Nur root darf einen Klassenspeicher einrichten.\n");
        return 2;
    }
    Store s;
    s.dir = argv[1];
    if (s.dir[0] != '/') return WrongUsage("Bitte das Verzeichnis mit absolutem Pfad angeben.");
    s.teachers = argv[2];
    // Without a known subcommand the words from argv[3] on are options for SetUpStore, which also
    // rejects a mistyped subcommand.
    int (*run)(Store &) = SetUpStore;
    int first = 3;
    for (const Command &c : Commands)
        if (argc > 3 && strcmp(argv[3], c.name) == 0) {
            run = c.run;
            first = 4;
        }
    // For "DIR GROUP export anna /root/x" first is 4 and args holds "anna" and "/root/x"; with
    // argc 3 the range is empty.
    s.args.assign(argv + first, argv + argc);
    if (!Resolve(s)) return 1;
    return run(s);
}
