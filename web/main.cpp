// velmor-web: the trainer in the browser, for a class on the school's
// own server.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "accounts.h"
#include "server.h"

namespace fs = std::filesystem;

namespace {

const char *const Help =
    "Aufruf: velmor-web --klasse VERZEICHNIS [Optionen]\n"
    "\n"
    "Zeigt Velmor im Browser: Schülerinnen und Schüler melden sich an und üben\n"
    "im Trainer, die Lehrkraft sieht den Klassenbericht.\n"
    "\n"
    "Optionen:\n"
    "  --listen ADRESSE:PORT  hier auf Anfragen warten (Vorgabe 127.0.0.1:8080)\n"
    "  --trainer PROGRAMM     der Trainer einer Verteilung (etwa VELMOR/VM/velmor)\n"
    "  --bericht PROGRAMM     das Berichtsprogramm (Vorgabe: velmor-bericht)\n"
    "  --sitzungen ANZAHL     höchstens so viele Anmeldungen zugleich (Vorgabe 60)\n"
    "  --leerlauf MINUTEN     eine Anmeldung ohne Tastendruck endet nach dieser\n"
    "                         Zeit (Vorgabe 30)\n"
    "  --proxy                hinter einem TLS-Proxy auf diesem Rechner: Cookies\n"
    "                         nur über HTTPS, die Adresse des Browsers vom Proxy\n"
    "  --help                 diese Hilfe\n";

// Status 2 stands for a wrong call or an unusable setup; Serve returns 1 when the server itself
// cannot start.
int Fail(const std::string &text) {
    std::cerr << "velmor-web: " << text << "\n";
    return 2;
}

// strtol alone would read "12x" as 12 and an empty text as 0, so the text must be non-empty and
// used up to its end. errno is cleared first because strtol sets it only on overflow. value is
// written even when the result is false.
bool Number(const char *text, long low, long high, long &value) {
    char *end;
    errno = 0;
    value = strtol(text, &end, 10);
    return errno == 0 && *text && !*end && value >= low && value <= high;
}

bool Listen(const std::string &text, ServerConfig &c) {
    // The last colon separates the port, since an IPv6 address has colons of its own: "[::1]:8080"
    // gives the address "::1" and the port 8080. Whether the address is valid shows only in
    // RunServer.
    size_t colon = text.rfind(':');
    long port;
    if (colon == std::string::npos || !Number(text.c_str() + colon + 1, 1, 65535, port)) return false;
    c.address = text.substr(0, colon);
    if (c.address.size() > 2 && c.address.front() == '[' && c.address.back() == ']')
        c.address = c.address.substr(1, c.address.size() - 2);
    c.port = static_cast<unsigned short>(port);
    return true;
}

// The trainer, its lessons and the report as a distribution's tree holds
// them (VM/ and LEHRER/ beside each other), or as the package installs them.
void FindPrograms(const std::string &trainer, const std::string &report, ServerConfig &c) {
    // Installed paths hang on the server's own location, not on the working directory: from
    // /usr/bin the trainer becomes /usr/libexec/velmor/velmor and the lessons
    // /usr/share/velmor/VM.
    fs::path self = fs::read_symlink("/proc/self/exe").parent_path();
    fs::path lessons;
    if (trainer.empty()) {
        c.trainer = (self / "../libexec/velmor/velmor").lexically_normal();
        lessons = (self / "../share/velmor/VM").lexically_normal();
    } else {
        c.trainer = fs::absolute(trainer).lexically_normal();
        // A named trainer brings its lessons along: /x/VM/velmor gives /x/VM, and the report is
        // then looked for in /x/LEHRER.
        lessons = fs::path(c.trainer).parent_path();
    }
    c.trainerArgs = {"-s" + lessons.string() + "/"};
    c.trainerPath = lessons.string() + ":/usr/bin:/bin";
    fs::path beside = lessons / "../LEHRER/velmor-bericht";
    std::error_code ec;
    // The order decides: an explicit program wins, then the one beside a named trainer's lessons,
    // and last the one in the server's directory. A missing program is no error here, because
    // Serve tests both programs afterwards.
    c.report = !report.empty() ? fs::absolute(report).string()
               : !trainer.empty() && fs::exists(beside, ec) ? beside.lexically_normal().string()
                                                            : (self / "velmor-bericht").string();
    fs::path installed = self / "../share/velmor/web";
    c.filesDir = fs::is_directory(installed, ec) ? installed.lexically_normal().string() : (self / "files").string();
}

int Serve(int argc, char **argv) {
    ServerConfig c;
    std::string trainer, report;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Null for the last argument. The branches that need no value stand before the null test,
        // those that read it after.
        const char *value = i + 1 < argc ? argv[i + 1] : nullptr;
        long n;
        if (arg == "--help") {
            std::cout << Help;
            return 0;
        } else if (arg == "--proxy") {
            c.proxied = true;
            continue;
        } else if (!value) {
            return Fail("unbekannte Angabe oder Wert fehlt: " + arg);
        } else if (arg == "--klasse") {
            c.classDir = value;
        } else if (arg == "--listen") {
            if (!Listen(value, c)) return Fail("--listen braucht ADRESSE:PORT");
        } else if (arg == "--trainer") {
            trainer = value;
        } else if (arg == "--bericht") {
            report = value;
        } else if (arg == "--sitzungen" && Number(value, 1, 10000, n)) {
            c.maxSessions = static_cast<size_t>(n);
        } else if (arg == "--leerlauf" && Number(value, 1, 24 * 60, n)) {
            c.idle = std::chrono::minutes(n);
        } else {
            // A number out of range also ends up here, because the range test is part of the
            // branch condition: "--leerlauf 0" gives this message.
            return Fail("unbekannte Angabe oder falscher Wert: " + arg + " " + value);
        }
        // Steps over the value just used; --proxy has none and skips this with continue.
        ++i;
    }
    if (c.classDir.empty()) return Fail("--klasse VERZEICHNIS fehlt (Hilfe: velmor-web --help)");
    // A server on the school network runs as an ordinary account: a fault
    // in it must not hand out the machine.
    if (geteuid() == 0) return Fail("läuft nicht als root; bitte unter dem Konto des Servers starten");
    // A directory of the server's own, or a class store that velmor-klasse
    // prepared for it: root's, with the account file the server's.
    struct stat dir, accounts;
    // The directory itself may be reached through a link, as stat follows it. The account file is
    // looked at with lstat, so a link in its place does not count, and it matters only when the
    // directory belongs to another account.
    bool ours = stat(c.classDir.c_str(), &dir) == 0 && S_ISDIR(dir.st_mode) &&
                (dir.st_uid == geteuid() ||
                 (lstat(AccountStore(c.classDir).Path().c_str(), &accounts) == 0 && S_ISREG(accounts.st_mode) &&
                  accounts.st_uid == geteuid()));
    if (!ours) return Fail(c.classDir + " ist kein Verzeichnis dieses Kontos (velmor-klasse VERZEICHNIS GRUPPE --web KONTO)");
    // The trainers run in other working directories and get paths built from this one, so it has
    // to be absolute. canonical throws for a missing path, which the test above has ruled out.
    c.classDir = fs::canonical(c.classDir).string();
    FindPrograms(trainer, report, c);
    // Found missing now rather than at the first pupil's login.
    for (const std::string &program : {c.trainer, c.report})
        if (access(program.c_str(), X_OK) != 0) return Fail("Programm fehlt: " + program);
    std::string error;
    // Blocks until a signal stops the server; false means that it never began to serve.
    if (!RunServer(c, error)) {
        std::cerr << "velmor-web: " << error << "\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) { return Serve(argc, argv); }
