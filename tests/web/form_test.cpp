/*
 * Checks how form bodies and cookie headers are read and what the HTML pages may contain. The
 * parser tests compare whole results from tables of input; the page tests build pages from hostile
 * or plain values and search the text for what must or must not be there.
 */
#include "form.h"
#include "pages.h"
#include "support.h"

namespace {

TEST(FormTest, FieldsAreDecoded) {
    using Fields = std::map<std::string, std::string>;
    // Splitting comes before decoding, so a%26b%3Dc stays one value, a&b=c. Broken escapes such as
    // %zz are kept as they are, the first of two equal names wins, and a piece without an equals
    // sign is dropped, while an empty name or value is kept.
    const std::pair<const char *, Fields> cases[] = {
        {"login=erika&passwort=Sonne-7b", {{"login", "erika"}, {"passwort", "Sonne-7b"}}},
        {"passwort=a%26b%3Dc+d%2B", {{"passwort", "a&b=c d+"}}},
        {"name=J%C3%B6rg", {{"name", "Jörg"}}},
        {"a=%zz&b=%4", {{"a", "%zz"}, {"b", "%4"}}},
        {"a=1&a=2", {{"a", "1"}}},
        {"&ohnewert&=leer&x=", {{"", "leer"}, {"x", ""}}},
        {"", {}},
    };
    for (const auto &[body, fields] : cases) EXPECT_EQ(ParseForm(body), fields) << body;
}

TEST(FormTest, CookiesAreFoundByTheirWholeName) {
    // Blanks around a cookie do not count, and a name that merely contains the wanted one is no
    // match. An absent cookie gives an empty string.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"velmor_sitzung=abc", "velmor_sitzung", "abc"},
        {"x=1;  velmor_sitzung=abc ; y=2", "velmor_sitzung", "abc"},
        {"xvelmor_sitzung=1; velmor_sitzung_alt=2", "velmor_sitzung", ""},
        {"velmor_formular=f; velmor_sitzung=s", "velmor_formular", "f"},
        {"", "velmor_sitzung", ""},
    };
    for (const auto &[header, name, value] : cases) EXPECT_EQ(CookieValue(header, name), value) << header;
}

TEST(FormTest, PagesEscapeWhatComesFromOutside) {
    WebSession s{"id", "token\"", {Role::Teacher, "lehrer", "h", "<b>Frau & Co</b>"}, {}};
    std::vector<Account> pupils{{Role::Pupil, "erika", "h", "Erika \"<script>\""}};
    std::string page = TeacherPage(s, {{"erika", "<i>Erika</i>", 3}}, pupils, "<img src=x>");
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_EQ(page.find("<i>"), std::string::npos);
    EXPECT_EQ(page.find("<img"), std::string::npos);
    // The searches above would also pass if the page left the name out; this one shows that it is
    // there, escaped.
    EXPECT_NE(page.find("&lt;b&gt;Frau &amp; Co&lt;/b&gt;"), std::string::npos);
    EXPECT_NE(page.find("value=\"token&quot;\""), std::string::npos);
    EXPECT_EQ(LoginPage("t", "<x>").find("<x>"), std::string::npos);
}

TEST(FormTest, PagesCarryNoInlineScript) {
    WebSession s{"id", "t", {Role::Pupil, "erika", "h", ""}, {}};
    for (const std::string &page : {LoginPage("t", ""), TrainerPage(s), TeacherPage(s, {}, {}, ""),
                                    MessagePage("Titel", "Text")}) {
        // Each script tag must go straight on to its src attribute; the 13 compared characters are
        // the length of that opening.
        for (size_t at = page.find("<script"); at != std::string::npos; at = page.find("<script", at + 1))
            EXPECT_EQ(page.compare(at, 13, "<script src=\""), 0) << page;
        // Catches event handlers such as onclick. It is a plain text search, so wording on a page
        // with a word that begins with "on" fails it as well.
        EXPECT_EQ(page.find(" on"), std::string::npos) << page;
        EXPECT_EQ(page.find("style="), std::string::npos) << page;
    }
}

} // namespace
