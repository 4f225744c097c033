/*
 * Checks whether a query is found in a text when case is ignored but accents, spaces and
 * punctuation count. One table of cases drives both ways to ask: a direct search on the raw
 * strings, and a search on forms prepared beforehand for the text and the query. Both must give
 * the same answer, so a list that keeps prepared forms finds the same entries as a direct search.
 */
#include "ui/LocalizedText.h"

#include <gtest/gtest.h>

#include <vector>

// The one search rule of the history and the largest-files table, both by
// itself and through the search forms that the two lists keep per entry.
TEST(LocalizedTextTest, ContainmentUnderTheLocale)
{
    // The same word in two spellings: here each accented letter is one code point, six in all;
    // below it is a bare e followed by the combining mark U+0301, eight in all. They are
    // canonically equivalent, so each must find the other.
    const QString nfc = QString::fromUtf8("r\u00e9sum\u00e9");
    const QString nfd = QString::fromUtf8("re\u0301sume\u0301");
    struct Case {
        // Printed when a case fails, since the text and query alone may look alike on screen.
        const char* name;
        QLocale locale;
        QString text;
        QString query;
        bool found;
    };
    const QLocale en(QLocale::English, QLocale::UnitedStates);
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // A match may not end between a letter and its combining mark: "q" is not found in q plus
    // U+0301, but the search goes on and finds the bare q later in the text. Case folding may
    // change the length: sharp s becomes "ss", so "STRASSE" is found while "STRASE" is not.
    // Pattern characters such as the dot, star and brackets stand for themselves. An empty query
    // is found in any text, even an empty one.
    const std::vector<Case> cases = {
        {"empty query", en, QStringLiteral("anything"), QString(), true},
        {"empty query, empty text", en, QString(), QString(), true},
        {"case ignored", en, QStringLiteral("Documents"), QStringLiteral("DOC"), true},
        {"case ignored the other way", en, QStringLiteral("README.TXT"), QStringLiteral("readme.txt"), true},
        {"trailing space counts", en, QStringLiteral("Documents"), QStringLiteral("docs "), false},
        {"leading space counts", en, QStringLiteral("Documents"), QStringLiteral(" doc"), false},
        {"a space", en, QStringLiteral("My Files"), QStringLiteral(" "), true},
        {"no space", en, QStringLiteral("MyFiles"), QStringLiteral(" "), false},
        {"two spaces are not one", en, QStringLiteral("My Files"), QStringLiteral("My  Files"), false},
        {"accents are significant", en, nfc, QStringLiteral("resume"), false},
        {"accents are significant when decomposed", en, nfd, QStringLiteral("resume"), false},
        {"an accent is not found in the bare word", en, QStringLiteral("resume"), nfc, false},
        {"a base letter is not an accented one", en, nfd, QStringLiteral("e"), false},
        {"nor without a precomposed form", en, QString::fromUtf8("q\u0301"), QStringLiteral("q"), false},
        {"a later bare letter is found", en, QString::fromUtf8("q\u0301 q"), QStringLiteral("q"), true},
        {"but the mark may follow in the query", en, QString::fromUtf8("x\u0301y"), QString::fromUtf8("x\u0301"),
         true},
        {"decomposed query, precomposed text", en, nfc, nfd, true},
        {"precomposed query, decomposed text", en, nfd, nfc, true},
        {"accented capitals", en, nfc, QString::fromUtf8("R\u00c9SUM\u00c9"), true},
        {"decomposed capitals", en, nfc, QString::fromUtf8("RE\u0301SUME\u0301"), true},
        {"final sigma", en, QString::fromUtf8("\u039f\u0394\u039f\u03a3"), QString::fromUtf8("\u03bf\u03b4\u03bf\u03c3"),
         true},
        {"sharp s in capitals", en, QString::fromUtf8("Stra\u00dfe"), QStringLiteral("STRASSE"), true},
        {"sharp s for ss", en, QStringLiteral("Strasse"), QString::fromUtf8("stra\u00dfe"), true},
        {"capital sharp s", en, QString::fromUtf8("STRA\u1e9eE"), QStringLiteral("strasse"), true},
        {"a ligature in capitals", en, QString::fromUtf8("\ufb01le"), QStringLiteral("FILE"), true},
        {"sharp s is no single s", en, QString::fromUtf8("Stra\u00dfe"), QStringLiteral("STRASE"), false},
        {"dotted and dotless i differ", en, QString::fromUtf8("\u0131l\u0131k"), QStringLiteral("ILIK"), false},
        {"capital I is dotless in Turkish", tr, QString::fromUtf8("\u0131l\u0131k"), QStringLiteral("ILIK"), true},
        {"and not dotted", tr, QStringLiteral("ilik"), QStringLiteral("ILIK"), false},
        {"capital I is dotted elsewhere", en, QStringLiteral("ilik"), QStringLiteral("ILIK"), true},
        {"a dot is a dot", en, QStringLiteral("archive.tar.gz"), QStringLiteral(".gz"), true},
        {"a dot is no wildcard", en, QStringLiteral("archive_tar_gz"), QStringLiteral("tar.gz"), false},
        {"a star is a star", en, QStringLiteral("abc"), QStringLiteral(".*"), false},
        {"and found as one", en, QStringLiteral("a.*b"), QStringLiteral(".*"), true},
        {"brackets are no class", en, QStringLiteral("a"), QStringLiteral("[a]"), false},
        {"brackets found as typed", en, QStringLiteral("log[a].txt"), QStringLiteral("[A]"), true},
        {"a plus is a plus", en, QStringLiteral("aab"), QStringLiteral("a+b"), false},
        {"a backslash is a backslash", en, QStringLiteral("file1"), QStringLiteral("\\d"), false},
        {"an open parenthesis alone", en, QStringLiteral("copy (2).txt"), QStringLiteral("("), true},
        {"a caret and a dollar", en, QStringLiteral("a^b$c"), QStringLiteral("^b$"), true},
    };
    for (const Case& c : cases) {
        // The direct way takes the raw strings and the locale in one call.
        EXPECT_EQ(LocalizedText::containsCaseInsensitive(c.text, c.query, c.locale), c.found) << c.name;
        EXPECT_EQ(LocalizedText::containsSearchForm(LocalizedText::searchForm(c.text, c.locale),
                                                    LocalizedText::searchForm(c.query, c.locale)),
                  c.found)
            << c.name << " (search forms)";
    }
}
