// Writing settings back into a configuration file that is already there:
// the teacher's comments, the keys nobody changed and the lines this
// program does not know stay as they are; only the changed keys are
// rewritten.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// One key of a saved file and its value as written (code page 437). fresh
// tells whether a new file carries it: the progress keys go there only
// where they differ from their defaults.
struct SavedKey {
    std::string key, value;
    bool fresh;
};

// The file's bytes (UTF-8 or code page 437, lines ended by LF or CR LF,
// read up to a Ctrl-Z as the reader reads it) with every line of a key in
// changed given its new value, its other words and comment kept; a changed
// key the file lacks is appended. The program's own header of three
// comment lines, where the file begins with it, has its second and third
// line renewed from header. The result is UTF-8 with LF line ends.
std::string MergeConfig(std::string_view file, const std::vector<SavedKey> &changed,
                        const std::vector<std::string> &header);
