// The report as one self-contained HTML page: the class table, a chart of
// every learner's speed and errors, the class's weakest keys. No scripts,
// no outside resources; made to be printed on A4 as well.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "report.h"

struct PageContent {
    const ClassReport *report = nullptr;
    std::vector<Problem> problems; // blocks and files that could not be read
    std::string created;           // when the report was made, as shown
    bool details = false;          // list every exercise under each chart
};

// The page, handed to put piece by piece as it is made.
void HtmlPage(const PageContent &page, const std::function<void(std::string_view)> &put);

// text with the characters that HTML gives a meaning escaped.
std::string HtmlEscape(const std::string &text);
