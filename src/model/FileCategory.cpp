/*
 * Holds the fixed tables behind file categories: one with the name, symbol and colour of each
 * category, one with the extensions that belong to it. The small accessors read the first table by
 * the category's number. The second is turned into a hash on the first call of extensionMap(), and
 * categoryForKey looks extensions up in it. What the hash does not hold counts as
 * FileCategory::other.
 */
#include "model/FileCategory.h"

#include <QStringList>

namespace {

// The text pointers refer to string literals, so a row owns nothing and the table can be
// constexpr.
struct CategoryRow {
    FileCategory category;
    // Also the text fileCategoryFromRawValue matches against, so changing it makes texts written
    // with the old name unreadable. It has to stay ASCII, as one function decodes it as UTF-8 and
    // the other as Latin-1.
    const char* raw;
    const char* icon;
    const char* color;
};

// row() uses the category's number as the index, so the rows must stand in the order of the
// enumerators. A row left out would not stop the build: the last element would be filled with null
// pointers.
constexpr CategoryRow kRows[kFileCategoryCount] = {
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

// Inserted in this order; a later list takes over an extension an earlier one holds.
struct ExtensionList {
    FileCategory category;
    // Lower-case extensions without the dot, separated by spaces. A list spans several literals
    // that are joined as they stand, so each piece but the last must end in a space, or two
    // extensions would merge into one.
    const char* extensions;
};

// The order of the lists decides who gets a shared extension: "pdf" stands under images and
// documents and ends as a document, "ts" goes from videos to code, "dmg" from archives to
// applications, and "key" from documents to system. Moving a list can thus change categories
// without any extension being edited.
constexpr ExtensionList kLists[] = {
    {FileCategory::images,
     "jpg jpeg png gif bmp tiff tif webp heic heif ico cur dds exr hdr pbm pgm ppm pnm pcx tga sgi rgb "
     "rgba raw cr2 cr3 nef nrw arw srf sr2 orf rw2 pef dng raf erf kdc dcr mrw 3fr mef mos x3f srw svg "
     "svgz eps ai pdf icns apng avif jxl"},
    {FileCategory::videos,
     "mp4 m4v mov avi mkv wmv flv webm mpeg mpg m2v 3gp 3g2 mxf ogv vob mts m2ts ts divx xvid rm rmvb "
     "asf m4p hevc h264 h265 av1 prores f4v swf gifv"},
    {FileCategory::audio,
     "mp3 m4a aac wav wave flac ogg oga wma aiff aif aifc opus mid midi alac ape wv tta tak dsd dsf dff "
     "au snd ra ram ac3 dts mka mod s3m xm it med amr awb spx gsm caf m4b m4r"},
    {FileCategory::documents,
     "txt text rtf rtfd md markdown mdown rst asciidoc adoc org tex latex doc docx docm dot dotx dotm "
     "xls xlsx xlsm xlt xltx xltm xlsb ppt pptx pptm pot potx potm pps ppsx pages numbers key keynote "
     "odt ods odp odg odf pdf epub mobi azw azw3 fb2 djvu cbr cbz ps xps oxps hwp wps wpd abw enex opml"},
    {FileCategory::code,
     "html htm xhtml css scss sass less styl js jsx ts tsx mjs cjs vue svelte c h cpp cc cxx hpp hxx hh "
     "m mm swift rs go zig java kt kts scala groovy clj cljs cs fs vb py pyw pyx pxd pxi rb erb php "
     "phtml pl pm perl lua r jl sh bash zsh fish ps1 psm1 bat cmd dart hs lhs ml mli elm ex exs erl hrl "
     "tf hcl nix sql plsql psql mysql asm s coffee litcoffee v vhdl sv d nim cr crystal rkt scm lisp el"},
    {FileCategory::archives,
     "zip rar 7z tar gz gzip bz2 bzip2 xz lz lzma lz4 zst zstd tgz tbz2 txz tlz dmg pkg deb rpm apk ipa "
     "msi cab iso img toast vcd arc arj lzh z"},
    {FileCategory::applications,
     "app dmg pkg mpkg exe msi dll sys com scr appimage flatpak snap apk aab ipa xap jar war ear"},
    {FileCategory::system,
     "plist entitlements xcconfig xib storyboard xcassets xcworkspace xcodeproj xcplayground dylib "
     "framework bundle kext ini cfg conf config properties env gitignore gitattributes gitmodules "
     "editorconfig makefile cmake gradle podfile gemfile dockerfile containerfile lock lockb log logs "
     "pem crt cer key p12 pfx jks"},
    {FileCategory::data,
     "json json5 jsonc jsonl ndjson xml xsd xsl xslt dtd yaml yml toml csv tsv psv sql sqlite sqlite3 "
     "db mdb accdb realm fdb protobuf proto avro parquet orc msgpack bson graphql gql ics vcf vcard"},
    {FileCategory::fonts, "ttf otf woff woff2 eot ttc dfont pfb pfm afm fon fnt"},
    {FileCategory::design,
     "obj fbx gltf glb dae 3ds blend stl ply abc usd usda usdc usdz ma mb max c4d lwo lws psd psb xcf "
     "kra clip sketch fig xd afdesign afphoto indd idml ai dwg dxf step stp iges igs mtl mat sbsar"},
};

// There is no range check, so the value must be one of the enumerators.
const CategoryRow& row(FileCategory c) { return kRows[int(c)]; }

QHash<QString, FileCategory> buildExtensionMap()
{
    QHash<QString, FileCategory> map;
    // Only a capacity hint that saves rehashing while the map fills; it sets no limit on the
    // number of extensions.
    map.reserve(480);
    for (const ExtensionList& list : kLists) {
        const QStringList exts = QString::fromLatin1(list.extensions).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& e : exts)
            map.insert(e, list.category);
    }
    return map;
}

}  // namespace

// The order is that of kRows. A new category has to be added here as well, since an array with too
// few entries is filled up with the enumerator of value 0.
const std::array<FileCategory, kFileCategoryCount>& allFileCategories()
{
    static const std::array<FileCategory, kFileCategoryCount> all = {
        FileCategory::images, FileCategory::videos,       FileCategory::audio,  FileCategory::documents,
        FileCategory::code,   FileCategory::archives,     FileCategory::applications,
        FileCategory::system, FileCategory::data,         FileCategory::fonts,  FileCategory::design,
        FileCategory::other,
    };
    return all;
}

QString rawValue(FileCategory category) { return QString::fromUtf8(row(category).raw); }

QString icon(FileCategory category) { return QString::fromLatin1(row(category).icon); }

QString colorName(FileCategory category) { return QString::fromLatin1(row(category).color); }

// The match is exact, including case: "Images" is found, "images" is not. An unknown text gives
// nothing instead of FileCategory::other, so the caller can tell it from a real "Other".
std::optional<FileCategory> fileCategoryFromRawValue(QStringView text)
{
    for (const CategoryRow& r : kRows) {
        if (text == QLatin1String(r.raw))
            return r.category;
    }
    return std::nullopt;
}

const QHash<QString, FileCategory>& extensionMap()
{
    // A function-local static is initialised exactly once, also under concurrent first calls.
    static const QHash<QString, FileCategory> map = buildExtensionMap();
    return map;
}

// The key has to come in the form the lists use: "pdf" gives documents, while "PDF", ".pdf" and an
// empty key all give other.
FileCategory categoryForKey(QStringView key)
{
    const auto& map = extensionMap();
    const auto it = map.constFind(key.toString());
    return it == map.constEnd() ? FileCategory::other : it.value();
}
