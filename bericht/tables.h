// The report's tables as rows of cells, and their two plain forms: aligned
// for the terminal and CSV for spreadsheets.
#pragma once
#include <string>
#include <vector>

#include "report.h"

struct Table {
    std::vector<std::string> head;
    std::vector<bool> right; // right-aligned columns (the figures)
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> cut{}; // columns cut to CutColumns on the terminal (names, texts)
};

// How wide a name or a text may make a column of the terminal's tables.
constexpr size_t CutColumns = 40;

// One row a learner. decimal is the decimal sign of the figures.
Table OverviewTable(const ClassReport &r, char decimal);
// One row an exercise of the learner.
Table LearnerTable(const ClassReport &r, const Learner &l, char decimal);
// As LearnerTable, the learner named first and the net speed beside the
// speed: the learner's part of the table of every exercise.
Table ExercisesTable(const ClassReport &r, const Learner &l, char decimal);
// The blocks whose check number does not fit, one row each.
Table ChangedTable(const ClassReport &r);

// The cells in columns as wide as their widest cell, two blanks apart,
// every control character made visible.
std::string ShowTable(const Table &t);
// UTF-8 with a byte order mark, fields quoted where they must be, CR LF;
// a text cell that a spreadsheet would run as a formula is neutralised.
std::string CsvTable(const Table &t, char separator);
// The rows alone, without the mark and the head: a table that goes on.
std::string CsvRows(const Table &t, char separator);
