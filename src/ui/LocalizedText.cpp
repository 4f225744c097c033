#include "ui/LocalizedText.h"

namespace LocalizedText {

namespace {

// Letters whose upper case is several letters ("ß" is "SS", "ﬁ" is "FI")
// fold to the lower case of that, so that "STRASSE" finds "Straße". Every
// other letter is left for the simple folding.
QString expandMultiLetterCases(const QString& s)
{
    // Only "ß" in Latin-1 and lower-case or title-case letters beyond it can
    // have such capitals; most texts hold none and are handed back as they are.
    const auto mayExpand = [](char32_t cp) {
        if (cp < 0x100)
            return cp == 0xdf;
        const QChar::Category category = QChar::category(cp);
        return category == QChar::Letter_Lowercase || category == QChar::Letter_Titlecase;
    };
    QString out;
    bool expanded = false;
    for (qsizetype i = 0; i < s.size();) {
        const qsizetype start = i;
        char32_t cp = s.at(i++).unicode();
        if (QChar::isHighSurrogate(cp) && i < s.size() && s.at(i).isLowSurrogate())
            cp = QChar::surrogateToUcs4(char16_t(cp), s.at(i++).unicode());
        if (!mayExpand(cp)) {
            if (expanded)
                out += QStringView(s).mid(start, i - start);
            continue;
        }
        const QString letter = s.mid(start, i - start);
        const QString upper = letter.toUpper();
        const bool several = upper.size() > 2 || (upper.size() == 2 && !upper.at(0).isHighSurrogate());
        if (several && !expanded) {
            out.reserve(s.size() + 8);
            out += QStringView(s).first(start);
            expanded = true;
        }
        if (expanded)
            out += several ? upper.toLower() : letter;
    }
    return expanded ? out : s;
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

// One spelling per character sequence, lower case by the locale's rules, then
// case-folded in full so that the remaining context forms (final sigma) and
// the letters that upper-case to several letters match too.
QString searchForm(const QString& text, const QLocale& locale)
{
    QString s = expandMultiLetterCases(locale.toLower(text.normalized(QString::NormalizationForm_C))).toCaseFolded();
    return s.normalized(QString::NormalizationForm_C);
}

bool containsCaseInsensitive(const QString& text, const QString& query, const QLocale& locale)
{
    if (query.isEmpty())
        return true;
    return containsSearchForm(searchForm(text, locale), searchForm(query, locale));
}

bool containsSearchForm(const QString& haystack, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    for (qsizetype from = 0;;) {
        const qsizetype at = haystack.indexOf(needle, from);
        if (at < 0)
            return false;
        if (!startsWithMark(haystack, at + needle.size()))
            return true;
        from = at + 1;
    }
}

QCollator collator(const QLocale& locale)
{
    if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage)
        return QCollator(QLocale(QLocale::English, QLocale::UnitedStates));
    return QCollator(locale);
}

}  // namespace LocalizedText
