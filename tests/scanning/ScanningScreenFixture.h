#pragma once

#include "support/FakeScanner.h"
#include "scanning/ScanningView.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QDateTime>
#include <QSize>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

#include <gtest/gtest.h>

// The scanning screen of a real application state whose scan runs on a
// scripted scanner, in a scratch folder, on a fixed clock.
template <class Base>
class ScanningScreenFixture : public Base
{
protected:
    static inline const QDateTime kNow = QDateTime(QDate(2026, 5, 6), QTime(14, 30, 15), Qt::LocalTime);

    // Starts a scan of the scratch folder and shows its screen at `size`.
    void openScreen(const QSize& size, bool waitUntilExposed)
    {
        ASSERT_TRUE(dir.isValid());
        store = std::make_unique<PersistenceService>(dir.path() + QStringLiteral("/history"));
        scanner = std::make_shared<FakeScanner>(FakeScanner::Ending::result, AnalysisResult{}, true);
        state = std::make_unique<AppState>(AppState::Dependencies{[this] { return scanner; }, store.get()});
        state->startScan(QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
        ASSERT_TRUE(processEventsUntil([&] { return scanner->scanCalled(); }));
        view = std::make_unique<ScanningView>(*state, [] { return kNow; });
        view->resize(size);
        view->show();
        if (waitUntilExposed) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        }
    }

    void TearDown() override
    {
        view.reset();
        state.reset();
    }

    QTemporaryDir dir;
    std::unique_ptr<PersistenceService> store;
    std::shared_ptr<FakeScanner> scanner;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ScanningView> view;
};
