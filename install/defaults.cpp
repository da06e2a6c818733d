// The preset source and base paths.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "install.h"
#include "platform.h"

namespace fs = std::filesystem;

namespace {

// The distribution tree this program belongs to: its own directory when
// that holds the start file (the installer sits in the base of the tree),
// else the shared tree of an installed copy beside the bin directory.
std::string DistributionTree() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    fs::path dir = self.parent_path();
    fs::path shared = dir.parent_path() / "share" / "velmor";
    if (!fs::exists(dir / TestFile, ec) && fs::exists(shared / TestFile, ec)) dir = shared.lexically_normal();
    return dir.string();
}

// A preset path copied into a path buffer; one that does not fit is no
// preset (the field stays empty), never a cut one.
void Preset(char *buf, const std::string &path) {
    if (path.size() < PATHSIZE) strlcopy(buf, path.c_str(), PATHSIZE);
}

// path with one trailing separator, copied into a path buffer.
void SetPath(char *buf, std::string path) {
    if (path.empty() || path.back() != PATHSEP) path += PATHSEP;
    Preset(buf, path);
}

} // namespace

void SetDefaultPaths() {
    SetPath(FromDir, FromOsName(DistributionTree().c_str()));
    const char *home = getenv("HOME");
    std::string main = home && *home ? (fs::path(home) / "velmor").string() : "velmor";
    Preset(MainDir, FromOsName(main.c_str()));
}
