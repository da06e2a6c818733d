// Headings of exercise texts: up to three lines a text, kept in a file
// TITEL.TXT beside the texts, and shown in the text window's rows above the
// first line, which are empty otherwise. The texts themselves keep their
// format; a text without a heading shows as before.
#pragma once
#include <string>
#include <vector>

// The file of headings in a text directory.
constexpr const char *HEADINGS_NAME = "TITEL.TXT";
// Heading lines a text may have.
constexpr int HEADING_LINES = 3;

// The heading lines of text fname in the headings file in directory path,
// without showing them.
std::vector<std::string> HeadingOf(const char *path, const char *fname);

// Reads the heading of text fname from the headings file in directory path
// (code page 437 names); a text without one has no heading.
void ReadHeading(const char *path, const char *fname);

// Gives a text made by the program its heading (up to three lines, code
// page 437, cut to the text window).
void SetHeading(const std::vector<std::string> &lines);

// Forgets the heading (the text it belonged to is gone).
void ClearHeading();

// Heading line k of the text window, counted like text lines: -1 is the
// line right above line 0. Null where there is none.
const char *HeadingLine(int k);
