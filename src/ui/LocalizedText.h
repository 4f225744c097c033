#pragma once

#include <QCollator>
#include <QLocale>
#include <QString>

// Text matching and ordering under the user's locale, as the searchable lists
// (the history, the largest-files table) use them.
namespace LocalizedText {

// True when `text` contains `query`, letters matched regardless of case under
// `locale` (in full: "STRASSE" finds "Straße"), accented and unaccented
// letters kept apart, and canonically equivalent spellings (a precomposed
// letter, or a base letter followed by a combining mark) matching each other. A base letter never matches the start
// of a longer accented sequence: "q" is not found in "q\u0301". The query is
// used as given, not trimmed; an empty query is contained in every text.
bool containsCaseInsensitive(const QString& text, const QString& query, const QLocale& locale = QLocale());

// The form of `text` that containsCaseInsensitive compares: one spelling of
// each character, lower case under `locale`, fully case-folded. Lists that
// search the same texts again and again keep it.
QString searchForm(const QString& text, const QLocale& locale = QLocale());
// containsCaseInsensitive on texts already in their search form.
bool containsSearchForm(const QString& textForm, const QString& queryForm);

// The collation of `locale` with no option set (case, accents and punctuation
// all count, digits compare one by one). The "C" locale has no collation of
// its own and gets the common Unicode one rather than code-point order.
QCollator collator(const QLocale& locale = QLocale());

}  // namespace LocalizedText
