/*
 * Builds the report's tables from learners and exercises and writes them as aligned text or CSV.
 * Each builder fills a Table whose head, alignment flags and rows are matched by column position,
 * so a column added later has to go in at the same index in all of them. The alignment flag also
 * steers the CSV output: a right-aligned column counts as a figure and skips the treatment against
 * formulas. Cutting long cells and making control characters visible belong to the terminal form
 * alone.
 */
#include "tables.h"

#include <algorithm>

#include "harmless.h"

namespace {

// In a class store a block with only its check number is not the
// trainer's word: it says so.
const char *CheckText(Check c, bool store) {
    // Without a default case, compilers can warn when a new Check value is not handled; Unchecked
    // leaves the switch for the last return.
    switch (c) {
    case Check::Ok: return store ? "nur Prüfzahl" : "ok";
    case Check::Changed: return "verändert";
    case Check::Confirmed: return "bestätigt";
    case Check::Unchecked: break;
    }
    return "nur Verlauf";
}

// One learner with a login is enough to give the whole table the store's columns; learners without
// one get an empty cell, so all rows keep the same length.
bool FromStore(const ClassReport &r) {
    return std::any_of(r.learners.begin(), r.learners.end(), [](const Learner &l) { return !l.login.empty(); });
}

// Gives "+5" for 5, "0" for 0 and "-3" for -3.
std::string Signed(int v) { return v > 0 ? "+" + std::to_string(v) : std::to_string(v); }

// Works in terminal columns, not bytes: "Müller" has 7 bytes but 6 columns and gets 4 blanks at
// width 10. The min keeps the unsigned subtraction from wrapping when s is wider than width.
std::string Pad(const std::string &s, size_t width, bool right) {
    std::string fill(width - std::min(width, Columns(s)), ' ');
    return right ? fill + s : s + fill;
}

} // namespace

Table OverviewTable(const ClassReport &r, char decimal) {
    Table t{{"Name", "Übungen", "letzte A/min", "beste A/min", "Fehler %", "Trend", "verändert"},
            {false, true, true, true, true, true, true},
            {},
            {true}};
    for (const Learner &l : r.learners) {
        Summary s = Summarize(l);
        // With no exercise counted, the speed and error cells stay empty, so that they do not read
        // as a result of 0.
        bool any = s.count > 0;
        t.rows.push_back({l.name, std::to_string(s.count), any ? std::to_string(s.last) : "",
                          any ? std::to_string(s.best) : "", any ? Decimal(s.errorPercent, 1, decimal) : "",
                          s.trend ? Signed(*s.trend) : "", std::to_string(s.changed)});
        // The login beside the name, and how many exercises it signed.
        if (FromStore(r)) {
            // The login goes in second and the confirmed count before the last cell; the head
            // below uses the same two places. end() is asked for anew because an insertion can
            // invalidate iterators.
            t.rows.back().insert(t.rows.back().begin() + 1, l.login);
            t.rows.back().insert(t.rows.back().end() - 1, std::to_string(s.confirmed));
        }
    }
    if (FromStore(r)) {
        t.head.insert(t.head.begin() + 1, "Konto");
        t.head.insert(t.head.end() - 1, "bestätigt");
        t.right.insert(t.right.begin() + 1, false);
        t.right.insert(t.right.end() - 1, true);
    }
    // The course's columns only for a report that was given the course.
    if (!r.course.empty()) {
        // Appended after the store's columns are in: those are placed before the last column,
        // which must still be "verändert" at that time.
        t.head.insert(t.head.end(), {"Lektion", "bestanden"});
        t.right.insert(t.right.end(), {true, true});
        // Row k belongs to learner k, since the loop above added one row for each learner in
        // order.
        for (size_t k = 0; k < r.learners.size(); ++k) {
            CoursePlace p = PlaceOf(r, r.learners[k]);
            // furthest counts from 0 and is shown from 1, so 4 becomes "5"; a negative value
            // leaves the cell empty.
            t.rows[k].push_back(p.furthest >= 0 ? std::to_string(p.furthest + 1) : "");
            t.rows[k].push_back(std::to_string(p.passed) + " von " + std::to_string(r.course.size()));
        }
    }
    return t;
}

Table LearnerTable(const ClassReport &r, const Learner &l, char decimal) {
    Table t{{"Datum", "Text", "Form", "Anschläge", "Fehler", "Sekunden", "A/min", "Fehler %", "Prüfung", "Quelle"},
            {false, false, false, true, true, true, true, true, false, false},
            {},
            {false, true}};
    // One row for each exercise, none left out and in the order of l.exercises: ExercisesTable
    // pairs rows and exercises by index.
    for (const Exercise &e : l.exercises)
        t.rows.push_back({ShowStamp(e.zeit), r.Text(e), e.lauftext ? "Laufschrift" : "Abschreiben",
                          std::to_string(e.anschlaege), std::to_string(e.fehler), std::to_string(e.sekunden),
                          std::to_string(PerMinute(e)), Decimal(ErrorPercent(e.fehler, e.anschlaege), 1, decimal),
                          CheckText(e.check, !l.login.empty()), r.Source(e)});
    return t;
}

Table ExercisesTable(const ClassReport &r, const Learner &l, char decimal) {
    Table t = LearnerTable(r, l, decimal);
    // "A/min" is column 6 here. One step allows for the name put in front and one goes past the
    // speed itself, so net is 8. The heading is found by its text, so renaming it in LearnerTable
    // means changing it here too.
    const size_t net = static_cast<size_t>(std::find(t.head.begin(), t.head.end(), "A/min") - t.head.begin()) + 2;
    t.head.insert(t.head.begin(), "Name");
    t.right.insert(t.right.begin(), false);
    // Keeps the cut flags in step with the shifted columns. The net column needs no flag: it lies
    // beyond the end of cut, which ShowTable takes as not cut.
    t.cut.insert(t.cut.begin(), true);
    t.head.insert(t.head.begin() + static_cast<long>(net), "netto A/min");
    t.right.insert(t.right.begin() + static_cast<long>(net), true);
    for (size_t k = 0; k < t.rows.size(); ++k) {
        const Exercise &e = l.exercises[k];
        std::vector<std::string> &row = t.rows[k];
        row.insert(row.begin(), l.login.empty() ? l.name : l.name + " (" + l.login + ")");
        row.insert(row.begin() + static_cast<long>(net),
                   std::to_string(WholePerMinute(NetStrokes(e.anschlaege, e.fehler), e.sekunden)));
    }
    return t;
}

Table ChangedTable(const ClassReport &r) {
    Table t{{"Quelle", "Name", "Text", "Datum"}, {false, false, false, false}, {}, {false, true, true}};
    for (const Learner &l : r.learners)
        for (const Exercise &e : l.exercises)
            if (e.check == Check::Changed)
                t.rows.push_back({r.Source(e), l.login.empty() ? l.name : l.name + " (" + l.login + ")", r.Text(e),
                                  ShowStamp(e.zeit)});
    return t;
}

std::string ShowTable(const Table &t) {
    std::vector<std::vector<std::string>> rows;
    for (const auto &row : t.rows) {
        std::vector<std::string> shown;
        for (size_t c = 0; c < row.size(); ++c) {
            // Made visible before cutting and measuring, because the replacement may change how
            // wide the cell is.
            std::string cell = Visible(row[c]);
            shown.push_back(c < t.cut.size() && t.cut[c] ? CutTo(cell, CutColumns) : cell);
        }
        rows.push_back(std::move(shown));
    }
    std::vector<size_t> width(t.head.size());
    for (size_t c = 0; c < t.head.size(); ++c) {
        width[c] = Columns(t.head[c]);
        // Every row must have at least as many cells as the head, as they are read by the head's
        // index.
        for (const auto &row : rows) width[c] = std::max(width[c], Columns(row[c]));
    }
    std::string out;
    auto line = [&](const std::vector<std::string> &cells) {
        std::string l;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) l += "  ";
            l += Pad(cells[c], width[c], t.right[c]);
        }
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + "\n";
    };
    line(t.head);
    size_t total = 0;
    for (size_t w : width) total += w;
    std::string rule;
    // The rule spans all columns and the gaps between them: widths 10, 5 and 7 give 22 + 2 * 2 =
    // 26. The head must not be empty, or size() - 1 would wrap.
    for (size_t i = 0; i < total + 2 * (width.size() - 1); ++i) rule += "─";
    out += rule + "\n";
    for (const auto &row : rows) line(row);
    return out;
}

namespace {

// The rows of t in CSV, its head first with withHead.
std::string CsvLines(const Table &t, char separator, bool withHead) {
    std::string out;
    auto line = [&](const std::vector<std::string> &cells) {
        for (size_t c = 0; c < cells.size(); ++c) {
            if (c) out += separator;
            // The figures are the report's own; every other cell may come
            // from a pupil's file.
            const std::string s = t.right[c] ? cells[c] : NoFormula(cells[c]);
            // A cell goes out bare only if NoFormula left it as it was and it holds no quote, line
            // break or separator. Figures are tested too: "12,5" is quoted when the separator is a
            // comma.
            if (s == cells[c] && s.find_first_of(std::string("\"\r\n") + separator) == std::string::npos) {
                out += s;
                continue;
            }
            out += '"';
            // A quote inside a quoted field is doubled: a"b is written as "a""b".
            for (char ch : s) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            out += '"';
        }
        out += "\r\n";
    };
    if (withHead) line(t.head);
    for (const auto &row : t.rows) line(row);
    return out;
}

} // namespace

std::string CsvTable(const Table &t, char separator) { return "\xEF\xBB\xBF" + CsvLines(t, separator, true); }

// To continue a table begun with CsvTable, the separator and the columns must be the same as
// there.
std::string CsvRows(const Table &t, char separator) { return CsvLines(t, separator, false); }
