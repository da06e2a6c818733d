/*
 * Builds the class report as HTML text and hands it on in pieces. The class-wide part, with the
 * style sheet, overview and weakest keys, is put together first and goes out as one piece; then
 * each learner's section follows with its figures, place in the course and chart. One pair of
 * scales is worked out over the whole class before the first chart and passed to each of them.
 * Text from the report's data goes through HtmlEscape before it enters the markup, while
 * coordinates are formatted apart from the figures a reader sees.
 */
#include "html.h"

#include <algorithm>
#include <cstdio>

#include "harmless.h"
#include "tables.h"

namespace {

// The style stands in the page itself, so that the page needs no other file. For print, a
// learner's section is kept on one sheet where it fits, table heads are repeated on each sheet,
// and the colours are asked for explicitly, because browsers tend to leave backgrounds out.
const char *const Style = R"(
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 11pt; margin: 1.5em; color: #000; }
h1 { font-size: 16pt; } h2 { font-size: 13pt; margin-top: 1.5em; } h3 { font-size: 11pt; margin: 0.8em 0 0.2em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #999; padding: 2px 6px; }
th { background: #e8e8e8; text-align: left; }
td.zahl { text-align: right; font-variant-numeric: tabular-nums; }
tr.veraendert td { background: #fde2e2; }
.learner { break-inside: avoid; page-break-inside: avoid; }
svg { max-width: 100%; height: auto; }
.legende { font-size: 9pt; }
@page { size: A4; margin: 15mm; }
@media print {
  body { margin: 0; font-size: 9pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
  thead { display: table-header-group; }
  tr { break-inside: avoid; }
}
)";

const char *const SpeedColour = "#1f5fbf";
const char *const ErrorColour = "#c0392b";

// For SVG coordinates and sizes, which need a decimal point. Figures meant for the reader go
// through Decimal with a comma instead.
std::string Number(double v) {
    char buf[32];
    snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A scale mark: whole numbers without decimals.
std::string Scale(double v) { return Decimal(v, v == static_cast<double>(static_cast<long>(v)) ? 0 : 1, ','); }

// The smallest multiple of step that is at least v (and at least step).
double Ceiling(double v, double step) {
    // The cast cuts off the fraction, and one step is added if that fell short: with step 50, 130
    // gives 2 and then 150, while 100 stays 100. The lower bound of one step keeps the charts from
    // dividing by zero when all values are 0.
    double n = static_cast<double>(static_cast<long>(v / step));
    return std::max(step, n * step < v ? (n + 1) * step : n * step);
}

// t.right must have an entry for each column of a row, as it is read by the cell's index.
std::string TableHtml(const Table &t, const std::string &id) {
    std::string out = "<table id=\"" + id + "\"><thead><tr>";
    for (const std::string &h : t.head) out += "<th>" + HtmlEscape(h) + "</th>";
    out += "</tr></thead><tbody>\n";
    for (const auto &row : t.rows) {
        // The row is marked by its content: one cell must be exactly this word. A change of the
        // word where the tables are made has to be repeated here, or the marking is lost.
        bool changed = std::find(row.begin(), row.end(), "verändert") != row.end();
        out += changed ? "<tr class=\"veraendert\">" : "<tr>";
        for (size_t c = 0; c < row.size(); ++c)
            out += (t.right[c] ? "<td class=\"zahl\">" : "<td>") + HtmlEscape(row[c]) + "</td>";
        out += "</tr>\n";
    }
    return out + "</tbody></table>\n";
}

// The scales of the charts: the same for every learner of the page, so
// that their charts can be compared.
struct Scales {
    double speed = 0, error = 0;
};

// Exercises with a failed check are left out, as in Chart, so that an altered result cannot
// stretch everyone's scale. With no exercise left the scales are 50 and 5.
Scales ClassScales(const ClassReport &r) {
    Scales s;
    for (const Learner &l : r.learners)
        for (const Exercise &e : l.exercises)
            if (e.check != Check::Changed) {
                s.speed = std::max(s.speed, static_cast<double>(PerMinute(e)));
                s.error = std::max(s.error, ErrorPercent(e.fehler, e.anschlaege));
            }
    return {Ceiling(s.speed, 50), Ceiling(s.error, 5)};
}

// Speed (left scale) and error percentage (right scale) of the learner's
// exercises in order; every point carries its figures and its text as a
// tooltip, and where the text changes its name stands above the point, so
// that a printed chart shows the lessons too.
std::string Chart(const ClassReport &r, const Learner &l, const Scales &scales) {
    // Pointers into l.exercises, in the same order; they hold as long as l is not changed. The
    // filter must match that of ClassScales, or a point could lie outside the frame.
    std::vector<const Exercise *> shown;
    for (const Exercise &e : l.exercises)
        if (e.check != Check::Changed) shown.push_back(&e);
    if (shown.empty()) return "<p>Keine geprüften Übungen.</p>\n";
    // W and H are repeated as plain numbers in the svg tag below and must be changed together with
    // it. The frame inside the margins is 504 wide and 144 high.
    const double W = 600, H = 190, left = 48, right = 48, top = 12, bottom = 34;
    const double pw = W - left - right, ph = H - top - bottom;
    const double maxSpeed = scales.speed, maxError = scales.error;
    size_t n = shown.size();
    // Points are spaced evenly by their index, not by date: three exercises lie at 48, 300 and
    // 552. A single one goes to the middle, which also avoids dividing by n - 1 = 0.
    auto x = [&](size_t i) {
        return n == 1 ? left + pw / 2 : left + pw * static_cast<double>(i) / static_cast<double>(n - 1);
    };
    // SVG counts y downwards, hence 1 - v / maxSpeed: with a scale up to 150, the speed 0 lies at
    // 156, 75 at 84 and 150 at 12.
    auto ySpeed = [&](double v) { return top + ph * (1 - v / maxSpeed); };
    auto yError = [&](double v) { return top + ph * (1 - v / maxError); };

    std::string out = "<svg class=\"chart\" xmlns=\"http://www.w3.org/2000/svg\" width=\"600\" height=\"190\" "
                      "viewBox=\"0 0 600 190\" role=\"img\" aria-label=\"Anschläge pro Minute und Fehler in "
                      "Prozent von " +
                      HtmlEscape(l.name) + "\">\n";
    out += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" + Number(pw) + "\" height=\"" +
           Number(ph) + "\" fill=\"none\" stroke=\"#999\"/>\n";
    // Three lines, at none, half and all of the height, serve both scales: for 150 and 5 they read
    // 0, 75, 150 on the left and 0, 2,5, 5 on the right.
    for (int k = 0; k <= 2; ++k) {
        double f = k / 2.0;
        std::string y = Number(top + ph * (1 - f));
        out += "<line x1=\"" + Number(left) + "\" x2=\"" + Number(left + pw) + "\" y1=\"" + y + "\" y2=\"" + y +
               "\" stroke=\"#ddd\"/>\n";
        out += "<text x=\"" + Number(left - 4) + "\" y=\"" + y + "\" font-size=\"10\" text-anchor=\"end\" fill=\"" +
               SpeedColour + "\">" + Scale(maxSpeed * f) + "</text>\n";
        out += "<text x=\"" + Number(left + pw + 4) + "\" y=\"" + y + "\" font-size=\"10\" fill=\"" + ErrorColour +
               "\">" + Scale(maxError * f) + " %</text>\n";
    }
    out += "<text x=\"" + Number(left) + "\" y=\"" + Number(H - 18) + "\" font-size=\"10\">" +
           HtmlEscape(ShowStamp(shown.front()->zeit)) + "</text>\n";
    // With one exercise the first date is also the last, so it is not written twice.
    if (n > 1)
        out += "<text x=\"" + Number(left + pw) + "\" y=\"" + Number(H - 18) +
               "\" font-size=\"10\" text-anchor=\"end\">" + HtmlEscape(ShowStamp(shown.back()->zeit)) + "</text>\n";
    out += std::string("<text x=\"") + Number(left) + "\" y=\"" + Number(H - 4) + "\" font-size=\"10\" fill=\"" +
           SpeedColour + "\">— A/min</text><text x=\"" + Number(left + 70) + "\" y=\"" + Number(H - 4) +
           "\" font-size=\"10\" fill=\"" + ErrorColour + "\">- - Fehler %</text>\n";

    // The points are gathered apart and added after both lines, because SVG paints in document
    // order: circles and lesson names then lie on top of the lines, where the pointer reaches the
    // tooltips.
    std::string speed, errors, points;
    for (size_t i = 0; i < n; ++i) {
        const Exercise &e = *shown[i];
        double a = PerMinute(e), p = ErrorPercent(e.fehler, e.anschlaege);
        std::string px = Number(x(i)), sy = Number(ySpeed(a)), ey = Number(yError(p));
        speed += px + "," + sy + " ";
        errors += px + "," + ey + " ";
        const std::string &text = r.Text(e);
        std::string when = HtmlEscape(ShowStamp(e.zeit) + " " + text);
        points += "<circle class=\"tempo\" cx=\"" + px + "\" cy=\"" + sy + "\" r=\"2.5\" fill=\"" + SpeedColour +
                  "\"><title>" + when + ": " + std::to_string(PerMinute(e)) + " A/min</title></circle>\n";
        // The comparison is with the exercise shown before, so one that was left out in between
        // does not bring a new label. The name loses its ending, "LEKT7.VMT" giving "LEKT7";
        // without a dot rfind gives npos and substr keeps the whole name.
        if (i == 0 || e.text != shown[i - 1]->text)
            points += "<text class=\"lektion\" x=\"" + px + "\" y=\"" + Number(ySpeed(a) - 5) +
                      "\" font-size=\"8\" text-anchor=\"middle\">" + HtmlEscape(text.substr(0, text.rfind('.'))) +
                      "</text>\n";
        points += "<circle class=\"fehler\" cx=\"" + px + "\" cy=\"" + ey + "\" r=\"2\" fill=\"" + ErrorColour +
                  "\"><title>" + when + ": " + Decimal(p, 1, ',') + " % Fehler</title></circle>\n";
    }
    out += std::string("<polyline fill=\"none\" stroke=\"") + SpeedColour + "\" stroke-width=\"1.5\" points=\"" +
           speed + "\"/>\n";
    out += std::string("<polyline fill=\"none\" stroke=\"") + ErrorColour +
           "\" stroke-width=\"1.2\" stroke-dasharray=\"4 3\" points=\"" + errors + "\"/>\n";
    return out + points + "</svg>\n";
}

// Practice time, net speed and the weakest keys of one learner, in a line.
std::string Figures(const Learner &l) {
    Summary s = Summarize(l);
    if (s.count == 0) return "";
    std::string keys;
    for (const KeyRate &k : l.weakKeys) keys += (keys.empty() ? "" : ", ") + KeyName(k.ch);
    // Hours and minutes are cut, not rounded: 5430 seconds give 1 Std. 30 Min.
    std::string out = "<p class=\"kennzahlen\">Übungszeit " + std::to_string(s.seconds / 3600) + " Std. " +
                      std::to_string(s.seconds / 60 % 60) + " Min., netto " + std::to_string(s.netPerMinute) +
                      " A/min";
    if (!keys.empty()) out += ", schwächste Tasten: " + HtmlEscape(keys);
    return out + "</p>\n";
}

// Where the learner stands in the course, when the report has one.
std::string Place(const ClassReport &r, const Learner &l) {
    const std::vector<CourseLesson> &course = r.course;
    if (course.empty()) return "";
    // furthest counts from 0 and is negative if no lesson was practised, so the lesson shown is
    // one higher.
    CoursePlace p = PlaceOf(r, l);
    std::string at = p.furthest >= 0 ? "bei Lektion " + std::to_string(p.furthest + 1) : "noch keine Lektion geübt";
    return "<p class=\"kurs\">Im Kurs " + at + ", " + std::to_string(p.passed) + " von " +
           std::to_string(course.size()) + " Lektionen bestanden</p>\n";
}

std::string WeakKeys(const ClassReport &r) {
    if (r.weakKeys.empty())
        return "<p>Keine Angaben: Es gibt keinen Verlauf mit Tasten, die mindestens " + std::to_string(WeakKeyMinimum) +
               "-mal geschrieben und dabei verfehlt wurden.</p>\n";
    // The first key's rate is the measure for all bars, so the list must come with the highest
    // rate first. A key with half that rate gets a bar of 75 out of 150; if the first rate is 0,
    // the bars are empty.
    double most = r.weakKeys.front().rate;
    std::string out = "<table id=\"tasten\"><thead><tr><th>Taste</th><th>geschrieben</th><th>Fehler</th>"
                      "<th>Fehler %</th><th></th></tr></thead><tbody>\n";
    for (const KeyRate &k : r.weakKeys) {
        double w = most > 0 ? 150 * k.rate / most : 0;
        out += "<tr><td>" + HtmlEscape(KeyName(k.ch)) + "</td><td class=\"zahl\">" + std::to_string(k.soll) +
               "</td><td class=\"zahl\">" + std::to_string(k.falsch) + "</td><td class=\"zahl\">" +
               Decimal(ErrorPercent(k.falsch, k.soll), 1, ',') +
               "</td><td><svg width=\"150\" height=\"10\" viewBox=\"0 0 150 10\">"
               "<rect class=\"balken\" width=\"" +
               Number(w) + "\" height=\"10\" fill=\"" + ErrorColour + "\"/></svg></td></tr>\n";
    }
    return out + "</tbody></table>\n";
}

} // namespace

std::string HtmlEscape(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    // A stray byte would make the page no UTF-8, and a control character
    // has no place in it either.
    for (char c : Visible(text, true)) {
        // Going byte by byte is enough, since the bytes of a longer UTF-8 character are all 0x80
        // or above and match no case. The single quote is not escaped, so attributes holding such
        // text must stand in double quotes.
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// page.report must be set. The pieces only make a page when joined in the order of the calls, as a
// tag opened in one may be closed in a later one.
void HtmlPage(const PageContent &page, const std::function<void(std::string_view)> &put) {
    const ClassReport &r = *page.report;
    std::string out = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
                      "<title>Velmor – Klassenbericht</title>\n<style>";
    out += Style;
    out += "</style>\n</head>\n<body>\n<h1>Velmor – Klassenbericht</h1>\n";
    out += "<p>Erstellt am " + HtmlEscape(page.created) + ".</p>\n";
    out += "<h2>Übersicht</h2>\n" + TableHtml(OverviewTable(r, ','), "uebersicht");
    Table changed = ChangedTable(r);
    if (!changed.rows.empty())
        out += "<h2>Veränderte Ergebnisse (Prüfzahl passt nicht)</h2>\n" + TableHtml(changed, "veraendert");
    if (!page.problems.empty()) {
        out += "<h2>Nicht lesbar</h2>\n<ul id=\"nicht-lesbar\">\n";
        // A line of 0 means the problem has no line, and then only the file and the message are
        // shown.
        for (const Problem &p : page.problems)
            out += "<li>" + HtmlEscape(p.file + (p.line ? ":" + std::to_string(p.line) : "") + ": " + p.message) +
                   "</li>\n";
        out += "</ul>\n";
    }
    out += "<h2>Schwächste Tasten der Klasse</h2>\n" + WeakKeys(r);
    out += "<h2>Verlauf</h2>\n";
    put(out);
    // Each learner's part goes out as it is made.
    const Scales scales = ClassScales(r);
    for (const Learner &l : r.learners) {
        put("<section class=\"learner\">\n<h3>" + HtmlEscape(l.name) + "</h3>\n");
        put(Figures(l));
        put(Place(r, l));
        put(Chart(r, l, scales));
        if (page.details) put(TableHtml(LearnerTable(r, l, ','), "uebungen"));
        put("</section>\n");
    }
    put("</body>\n</html>\n");
}
