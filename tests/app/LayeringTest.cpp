// The folders of src/ form layers, and every #include "…" may only point down
// (or stay inside its own folder):
//   engine: platform → model → services
//   state → engine
//   ui → state, engine
//   screens (landing, scanning, dashboard, history, help) → ui, state, engine
//   app (the shell) → every screen and everything below
// A screen never includes the shell or another screen; what two screens share
// belongs in ui/.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QSet<QString> kEngine{"platform", "model", "services"};
const QSet<QString> kScreens{"landing", "scanning", "dashboard", "history", "help"};

// The folders each folder may include from, besides itself.
QMap<QString, QSet<QString>> allowedDirections()
{
    QMap<QString, QSet<QString>> allowed;
    allowed["platform"] = {};
    allowed["model"] = {"platform"};
    allowed["services"] = {"platform", "model"};
    allowed["state"] = kEngine;
    allowed["ui"] = kEngine + QSet<QString>{"state"};
    for (const QString& screen : kScreens)
        allowed[screen] = kEngine + QSet<QString>{"state", "ui"};
    allowed["app"] = kEngine + kScreens + QSet<QString>{"state", "ui"};
    return allowed;
}

struct Include {
    QString file;     // relative to src/, e.g. "dashboard/DashboardView.cpp"
    int line;
    QString target;   // the folder the included header lives in, or "" when outside src/
    QString spelled;  // as written
};

// The folder under src/ that an include resolves to: first beside the including
// file (quoted includes look there first), then from src/ itself.
QString resolvedFolder(const QDir& src, const QString& includingFile, const QString& spelled)
{
    const QString besides = QFileInfo(src.filePath(includingFile)).dir().filePath(spelled);
    QString path;
    if (QFileInfo::exists(besides))
        path = QDir::cleanPath(besides);
    else if (QFileInfo::exists(src.filePath(spelled)))
        path = QDir::cleanPath(src.filePath(spelled));
    else
        return {};
    const QString relative = src.relativeFilePath(path);
    if (relative.startsWith(QLatin1String("..")))
        return QStringLiteral("<outside>");
    const qsizetype slash = relative.indexOf('/');
    return slash < 0 ? QString() : relative.left(slash);
}

QList<Include> includesUnder(const QDir& src)
{
    static const QRegularExpression quoted(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    QList<Include> found;
    QDirIterator it(src.path(), {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString relative = src.relativeFilePath(path);
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine());
            const auto match = quoted.match(line);
            if (match.hasMatch())
                found.append({relative, number, resolvedFolder(src, relative, match.captured(1)), match.captured(1)});
        }
    }
    return found;
}

QStringList violations(const QDir& src)
{
    const auto allowed = allowedDirections();
    QStringList wrong;
    for (const Include& include : includesUnder(src)) {
        const qsizetype slash = include.file.indexOf('/');
        if (slash < 0)
            continue;  // main.cpp stands above everything
        const QString from = include.file.left(slash);
        const QString to = include.target;
        if (to.isEmpty() || to == from)
            continue;  // generated or beside the file
        if (!allowed.contains(from)) {
            wrong << QStringLiteral("%1: folder %2 has no place in the layers").arg(include.file, from);
            continue;
        }
        if (to == QLatin1String("<outside>") || !allowed[from].contains(to))
            wrong << QStringLiteral("%1:%2 includes \"%3\" (%4 → %5)")
                         .arg(include.file).arg(include.line).arg(include.spelled, from, to);
    }
    return wrong;
}

}  // namespace

TEST(Layering, EveryIncludeUnderSrcPointsDown)
{
    const QDir src(QStringLiteral(CORVELLIAN_SOURCE_DIR "/src"));
    ASSERT_TRUE(src.exists());
    ASSERT_GT(includesUnder(src).size(), 100) << "the include reader found almost nothing";
    const QStringList wrong = violations(src);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join('\n').toStdString();
}

TEST(Layering, EverySourceFolderHasAPlace)
{
    const QDir src(QStringLiteral(CORVELLIAN_SOURCE_DIR "/src"));
    const auto allowed = allowedDirections();
    for (const QString& folder : src.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(allowed.contains(folder)) << folder.toStdString() << " is missing from the layers";
}

// The reader itself, on a small tree: sideways between screens, up from the
// engine, a relative path out of a folder, and the allowed directions.
TEST(Layering, TheReaderCatchesIncludesThatRunUpOrSideways)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir src(dir.path());
    const auto write = [&](const QString& path, const QByteArray& text) {
        QDir().mkpath(QFileInfo(src.filePath(path)).path());
        QFile file(src.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("model/Record.h", "#pragma once\n");
    write("state/AppState.h", "#include \"model/Record.h\"\n");
    write("ui/Theme.h", "#include \"state/AppState.h\"\n");
    write("app/MainWindow.h", "#include \"landing/LandingView.h\"\n");
    write("landing/LandingView.h", "#include \"ui/Theme.h\"\n#include \"app/MainWindow.h\"\n");
    write("history/HistoryView.h", "#include \"landing/LandingView.h\"\n");
    write("services/Scanner.h", "#include \"../ui/Theme.h\"\n#include \"Local.h\"\n");
    write("services/Local.h", "");

    QStringList wrong = violations(src);
    wrong.sort();
    const QStringList expected{
        "history/HistoryView.h:1 includes \"landing/LandingView.h\" (history → landing)",
        "landing/LandingView.h:2 includes \"app/MainWindow.h\" (landing → app)",
        "services/Scanner.h:1 includes \"../ui/Theme.h\" (services → ui)",
    };
    EXPECT_EQ(wrong, expected);
}
