/*
 * Fixes the tables behind file categories: their order, texts, icons and colours, and the map from
 * file extension to category. The raw text is both the id and the key for reading a category back,
 * so it has to stay stable and unique. categoryForKey() looks an extension up exactly as given and
 * answers other when the map has no such key. The counts per category guard against entries that
 * are lost, added or moved to another list.
 */
#include "model/FileCategory.h"

#include <QSet>

#include <gtest/gtest.h>

#include <map>

TEST(FileCategory, CasesInOrderWithTheirTexts)
{
    struct Row {
        FileCategory category;
        const char* raw;
        const char* icon;
        const char* color;
    };
    // The rows stand in the order allFileCategories() must return, since the loop below pairs the
    // two by index.
    const Row rows[] = {
        {FileCategory::images, "Images", "photo.stack", "pink"},
        {FileCategory::videos, "Videos", "film.stack", "purple"},
        {FileCategory::audio, "Audio", "waveform", "orange"},
        {FileCategory::documents, "Documents", "doc.text", "blue"},
        {FileCategory::code, "Code", "chevron.left.forwardslash.chevron.right", "green"},
        {FileCategory::archives, "Archives", "archivebox", "yellow"},
        {FileCategory::applications, "Applications", "app.badge", "red"},
        {FileCategory::system, "System", "gearshape", "gray"},
        {FileCategory::data, "Data", "cylinder", "cyan"},
        {FileCategory::fonts, "Fonts", "textformat", "indigo"},
        {FileCategory::design, "3D & Design", "cube", "mint"},
        {FileCategory::other, "Other", "questionmark.folder", "secondary"},
    };
    // ASSERT, not EXPECT: with fewer categories the loop would read past the end.
    ASSERT_EQ(allFileCategories().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(allFileCategories()[i], rows[i].category);
        EXPECT_EQ(rawValue(rows[i].category), QString::fromUtf8(rows[i].raw));
        EXPECT_EQ(id(rows[i].category), QString::fromUtf8(rows[i].raw));
        EXPECT_EQ(icon(rows[i].category), QString::fromUtf8(rows[i].icon));
        EXPECT_EQ(colorName(rows[i].category), QString::fromUtf8(rows[i].color));
        // The way back from the text must reach the same category, which would fail if two
        // categories shared a raw text.
        EXPECT_EQ(fileCategoryFromRawValue(QString::fromUtf8(rows[i].raw)), rows[i].category);
    }
}

TEST(FileCategory, FromRawValueIsExact)
{
    EXPECT_EQ(fileCategoryFromRawValue(u"3D & Design"), FileCategory::design);
    // No trimming, no case folding and no unescaping takes place. "Design" is the name of the
    // enumerator, not its raw text, so it is refused as well.
    for (const char16_t* text : {u"Design", u"images", u"IMAGES", u" Images", u"Images ", u"", u"3D &amp; Design"})
        EXPECT_FALSE(fileCategoryFromRawValue(text)) << QString::fromUtf16(text).toStdString();
}

TEST(ExtensionMap, KeysPerCategory)
{
    const auto& map = extensionMap();
    // 461 is the sum of the per-category counts below. A key listed under two categories counts
    // once, for the category that holds it in the finished map, so adding an extension means
    // changing both this total and one count.
    EXPECT_EQ(map.size(), 461);
    std::map<FileCategory, int> counts;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // operator[] starts a category at 0 when it is first met, so a category without keys has
        // no entry at all.
        ++counts[it.value()];
        const QString& key = it.key();
        EXPECT_FALSE(key.isEmpty());
        // Lookups do not fold case, so a key with a capital letter could not be found by a caller
        // that passes lower-case extensions. A key with a dot would likewise miss for callers that
        // pass the bare extension.
        EXPECT_EQ(key, key.toLower()) << key.toStdString();
        EXPECT_FALSE(key.contains(QLatin1Char('.')) || key.contains(QLatin1Char(' '))) << key.toStdString();
    }
    const std::map<FileCategory, int> expected = {
        {FileCategory::images, 53},  {FileCategory::videos, 32}, {FileCategory::audio, 42},
        {FileCategory::documents, 60}, {FileCategory::code, 94}, {FileCategory::archives, 29},
        {FileCategory::applications, 20}, {FileCategory::system, 41}, {FileCategory::data, 36},
        {FileCategory::fonts, 12}, {FileCategory::design, 42},
    };
    // Comparing whole maps also catches a category that is not expected: a single key under other
    // would add a twelfth entry.
    EXPECT_EQ(counts, expected);  // and no key maps to other
}

TEST(ExtensionMap, Lookups)
{
    struct Case {
        const char16_t* key;
        FileCategory category;
    };
    // The first group holds extensions that could belong to two categories, such as "ts" or "key",
    // and fixes which one wins; reordering the lists can change that. The last group shows what a
    // caller has to prepare: "jpg" is found, but "JPG", ".jpg" and " jpg" are not, and "tar.gz" is
    // not split into its parts.
    const Case cases[] = {
        // Taken over by a later list.
        {u"pdf", FileCategory::documents}, {u"ai", FileCategory::design}, {u"ts", FileCategory::code},
        {u"key", FileCategory::system}, {u"sql", FileCategory::data}, {u"dmg", FileCategory::applications},
        {u"pkg", FileCategory::applications}, {u"msi", FileCategory::applications},
        {u"apk", FileCategory::applications}, {u"ipa", FileCategory::applications},
        // One of each list, first and last entries among them.
        {u"jpg", FileCategory::images}, {u"jxl", FileCategory::images}, {u"mp4", FileCategory::videos},
        {u"gifv", FileCategory::videos}, {u"mp3", FileCategory::audio}, {u"m4r", FileCategory::audio},
        {u"txt", FileCategory::documents}, {u"opml", FileCategory::documents}, {u"html", FileCategory::code},
        {u"el", FileCategory::code}, {u"r", FileCategory::code}, {u"s", FileCategory::code},
        {u"zip", FileCategory::archives}, {u"z", FileCategory::archives}, {u"app", FileCategory::applications},
        {u"ear", FileCategory::applications}, {u"plist", FileCategory::system}, {u"jks", FileCategory::system},
        {u"json", FileCategory::data}, {u"vcard", FileCategory::data}, {u"ttf", FileCategory::fonts},
        {u"fnt", FileCategory::fonts}, {u"obj", FileCategory::design}, {u"sbsar", FileCategory::design},
        {u"3fr", FileCategory::images}, {u"7z", FileCategory::archives},
        // Not keys: other.
        {u"R", FileCategory::other}, {u"JPG", FileCategory::other}, {u"xyz", FileCategory::other},
        {u"", FileCategory::other}, {u".jpg", FileCategory::other}, {u" jpg", FileCategory::other},
        {u"tar.gz", FileCategory::other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(categoryForKey(c.key), c.category) << QString::fromUtf16(c.key).toStdString();
        // A miss and a real mapping to other would look alike from categoryForKey(), so the map
        // itself is asked whether the key exists.
        const bool isKey = c.category != FileCategory::other;
        EXPECT_EQ(extensionMap().contains(QString::fromUtf16(c.key)), isKey);
    }
}
