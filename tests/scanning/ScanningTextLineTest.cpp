/*
 * Checks that the one-line texts of the scanning screen are not clipped at top or bottom. Each
 * widget gets the height of its own size hint, textink::rowsInked measures it through a callback
 * that sets the text, and the result must equal what textink::freeRows gives for the same font and
 * probe text.
 */
#include "support/TextInk.h"

#include "model/ScanProgress.h"
#include "scanning/ActivityLogView.h"
#include "scanning/ScannerAnimationView.h"
#include "scanning/ScanningPathLine.h"
#include "scanning/ScanningText.h"
#include "ui/Theme.h"

#include <gtest/gtest.h>

namespace {

using S = Theme::TextStyle;
using D = Theme::Design;

// The scanning screen's one-line texts keep the whole line of "Ég_y": the
// underscore and descenders below the baseline, the accent above the capital.
TEST(ScanningTextLine, LiveTextsKeepTheWholeLineInEveryFontTheScreenUses)
{
    const struct {
        const char* name;
        QFont font;
    } fonts[] = {
        {"caption2", Theme::font(S::caption2)},
        {"caption", Theme::font(S::caption)},
        {"caption medium mono", Theme::font(S::caption, QFont::Medium, D::monospaced)},
        {"caption2 mono", Theme::font(S::caption2, Theme::kDefaultWeight, D::monospaced)},
        {"body semibold mono", Theme::font(S::body, QFont::DemiBold, D::monospaced)},
        {"title2 bold rounded", Theme::font(S::title2, QFont::Bold, D::rounded)},
    };
    for (const auto& f : fonts) {
        ScanningText text(textink::probe(), f.font, Theme::primary(), Qt::AlignLeft);
        // The height comes from the widget's own hint, so a hint too small for the font shows up
        // as missing rows.
        text.resize(300, text.sizeHint().height());
        EXPECT_EQ(textink::rowsInked(text, [&](const QString& t) { text.setText(t); }), textink::freeRows(f.font, textink::probe(), 255))
            << f.name;
    }
}

TEST(ScanningTextLine, ThePathLineTheLogAndTheScannersFileNameKeepTheirUnderscores)
{
    // The path line and the scanner's file name are both measured against this font, so they share
    // one expected row count.
    const QFont pathFont = Theme::font(S::caption2, Theme::kDefaultWeight, D::monospaced);
    const QFont logFont = Theme::font(S::caption, Theme::kDefaultWeight, D::monospaced);
    const int pathRows = textink::freeRows(pathFont, textink::probe(), 255);

    ScanningPathLine path;
    path.resize(300, path.sizeHint().height());
    EXPECT_EQ(textink::rowsInked(path, [&](const QString& t) { path.setPath(t); }), pathRows) << "path line";

    ActivityLogView log;
    // Hands the log a list of one entry under a fresh id. The resize follows setEntries so that
    // the height is taken from the hint with that entry in place.
    const auto logWith = [&](const QString& name) {
        ActivityLogEntry e;
        e.id = QUuid::createUuid();
        e.timestamp = QStringLiteral("12:00:00");
        e.name = name;
        log.setEntries({e});
        log.resize(400, log.sizeHint().height());
    };
    // Gives the log its one entry, still nameless, and its size before the measurement starts.
    logWith({});
    EXPECT_EQ(textink::rowsInked(log, logWith), textink::freeRows(logFont, textink::probe(), 255)) << "activity log";

    // The scanner shows the last component of the path it is at; a blank one draws nothing.
    ScannerAnimationView scanner;
    // An empty name is replaced by a space, because "/data/" alone has "data" as its last
    // component and would draw that word.
    const auto scannerAt = [&](const QString& name) {
        ScanProgress p;
        p.phase = ScanPhase::scanning;
        p.currentPath = QStringLiteral("/data/") + (name.isEmpty() ? QStringLiteral(" ") : name);
        scanner.setProgress(p);
        scanner.resize(300, scanner.sizeHint().height());
    };
    scannerAt({});
    EXPECT_EQ(textink::rowsInked(scanner, scannerAt), pathRows) << "scanner's file name";
}

}  // namespace
