/*
 * Builds complete HTML pages as strings from fixed markup and escaped values, keeping nothing
 * between calls. The page functions put their body together from small helpers and pass it to
 * Page, which adds the head, the style sheets and the body's class. Forms carry a hidden token
 * that the server compares when they come back, so field names and action paths here must match
 * those the server reads.
 */
#include "pages.h"

#include "html.h"

namespace {

// Only the title is escaped here. bodyClass and body go in as markup, so callers must escape
// outside values before joining them in.
std::string Page(const std::string &title, const std::string &bodyClass, const std::string &body) {
    return "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
           "<title>" + HtmlEscape(title) + "</title>\n"
           "<link rel=\"stylesheet\" href=\"/static/xterm.css\">\n"
           "<link rel=\"stylesheet\" href=\"/static/velmor.css\">\n</head>\n"
           "<body class=\"" + bodyClass + "\">\n" + body + "</body>\n</html>\n";
}

std::string TokenField(const std::string &token) {
    return "<input type=\"hidden\" name=\"token\" value=\"" + HtmlEscape(token) + "\">";
}

// Gives plain text, "Anna (anna1)" or just "anna1" without a name. The callers escape the result,
// so escaping here too would do it twice.
std::string Shown(const Account &a) { return a.name.empty() ? a.login : a.name + " (" + a.login + ")"; }

std::string Header(const WebSession &s, const std::string &what) {
    // what goes in unescaped and must be fixed text. Signing out is a form because the server
    // accepts it only as a POST with the session's token.
    return "<header>\n<span>Velmor – " + what + ", angemeldet als " + HtmlEscape(Shown(s.account)) +
           "</span>\n<form method=\"post\" action=\"/abmelden\" id=\"abmelden\">" + TokenField(s.csrf) +
           "<button type=\"submit\">Abmelden</button></form>\n</header>\n";
}

std::string Notice(const std::string &message) {
    return message.empty() ? "" : "<p class=\"meldung\" role=\"alert\">" + HtmlEscape(message) + "</p>\n";
}

} // namespace

// formToken must be the value of the form cookie sent with the same response, or the sign-in is
// turned away as expired.
std::string LoginPage(const std::string &formToken, const std::string &message) {
    return Page("Velmor – Anmeldung", "anmeldung",
                "<main>\n<h1>Velmor</h1>\n<p>Tastschreiben üben</p>\n" + Notice(message) +
                    "<form method=\"post\" action=\"/anmelden\">" + TokenField(formToken) +
                    "\n<label>Login <input name=\"login\" autocomplete=\"username\" required autofocus></label>\n"
                    "<label>Passwort <input type=\"password\" name=\"passwort\" "
                    "autocomplete=\"current-password\" required></label>\n"
                    "<button type=\"submit\">Anmelden</button>\n</form>\n</main>\n");
}

std::string TrainerPage(const WebSession &session) {
    // The scripts stand after the elements, which therefore exist when they run, and xterm.js is
    // loaded before velmor.js.
    return Page("Velmor", "trainer",
                Header(session, "Tastschreib-Trainer") +
                    "<main>\n<div id=\"terminal\" aria-label=\"Velmor\"></div>\n"
                    "<p id=\"zustand\" role=\"status\"></p>\n</main>\n"
                    "<script src=\"/static/xterm.js\"></script>\n<script src=\"/static/velmor.js\"></script>\n");
}

std::string TeacherPage(const WebSession &session, const std::vector<Typist> &typing,
                        const std::vector<Account> &pupils, const std::string &message) {
    // The list is built first, so that an empty one can be replaced by a sentence.
    std::string now;
    for (const Typist &t : typing)
        now += "<li>" + HtmlEscape(t.name.empty() ? t.login : t.name + " (" + t.login + ")") + ", letzter Tastendruck vor " +
               std::to_string(t.idle) + " s</li>\n";
    std::string options;
    for (const Account &a : pupils)
        options += "<option value=\"" + HtmlEscape(a.login) + "\">" + HtmlEscape(Shown(a)) + "</option>\n";
    // The report comes through the frame and the link as requests of their own, so this page is
    // sent without waiting for it.
    return Page("Velmor – Klasse", "lehrer",
                Header(session, "Klasse") + "<main>\n" + Notice(message) + "<section>\n<h2>Gerade am Üben</h2>\n" +
                    (now.empty() ? "<p>Niemand.</p>\n" : "<ul id=\"ueben\">\n" + now + "</ul>\n") +
                    "</section>\n<section>\n<h2>Passwort zurücksetzen</h2>\n"
                    "<form method=\"post\" action=\"/lehrer/passwort\">" +
                    TokenField(session.csrf) + "\n<label>Schülerin oder Schüler <select name=\"login\">\n" + options +
                    "</select></label>\n<label>Neues Passwort <input type=\"password\" name=\"passwort\" "
                    "autocomplete=\"new-password\" required></label>\n"
                    "<button type=\"submit\">Setzen</button>\n</form>\n</section>\n"
                    "<section>\n<h2>Klassenbericht</h2>\n"
                    "<p><a href=\"/lehrer/bericht.csv\" download>Tabelle als CSV herunterladen</a></p>\n"
                    "<iframe id=\"bericht\" src=\"/lehrer/bericht\" title=\"Klassenbericht\"></iframe>\n"
                    "</section>\n</main>\n");
}

std::string MessagePage(const std::string &title, const std::string &text) {
    // The title appears in the head and in the heading and is escaped separately for each, so
    // callers pass plain text.
    return Page("Velmor – " + title, "anmeldung",
                "<main>\n<h1>" + HtmlEscape(title) + "</h1>\n<p>" + HtmlEscape(text) +
                    "</p>\n<p><a href=\"/\">Zur Anmeldung</a></p>\n</main>\n");
}
