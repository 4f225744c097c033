/*
 * Provides a case-insensitive search and a collator that follow a locale. The search brings both
 * strings into one form before looking for a match.
 */
#include "history/LocalizedText.h"

namespace LocalizedText {

namespace {

// One spelling per character sequence, lower case by the locale's rules, then
// case-folded so that the remaining context forms (final sigma) match too.
QString searchForm(const QString& text, const QLocale& locale)
{
    QString s = locale.toLower(text.normalized(QString::NormalizationForm_C)).toCaseFolded();
    // Changing case can leave sequences that are no longer composed, so the result is normalized
    // again.
    return s.normalized(QString::NormalizationForm_C);
}

bool startsWithMark(const QString& s, qsizetype at)
{
    if (at >= s.size())
        return false;
    char32_t cp = s.at(at).unicode();
    if (QChar::isHighSurrogate(cp) && at + 1 < s.size() && s.at(at + 1).isLowSurrogate())
        cp = QChar::surrogateToUcs4(s.at(at), s.at(at + 1));
    return QChar::isMark(cp);
}

}  // namespace

bool containsCaseInsensitive(const QString& text, const QString& query, const QLocale& locale)
{
    if (query.isEmpty())
        return true;
    const QString haystack = searchForm(text, locale);
    const QString needle = searchForm(query, locale);
    for (qsizetype from = 0;;) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0)
            return false;
        // A match followed by a combining mark covers only part of a character: "x" is not found
        // in "x" with a combining acute.
        if (!startsWithMark(haystack, at + needle.size()))
            return true;
        // Moves on by one unit, so overlapping matches are also tried.
        from = at + 1;
    }
}

QCollator collator(const QLocale& locale)
{
    // A locale without a language sorts by US English rules.
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QCollator(QLocale(QLocale::English, QLocale::UnitedStates));
    return QCollator(locale);
}

}  // namespace LocalizedText
