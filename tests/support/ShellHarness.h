#pragma once

#include "support/FakeScanner.h"

#include "state/AppState.h"
#include "app/FolderPicker.h"
#include "services/PersistenceService.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QWidget>
#include <QTemporaryDir>

#include <deque>

#include <gtest/gtest.h>

// An AppState on a temporary history folder whose scans run on fake scanners,
// and a folder picker that answers when the test says so.
class ShellHarness
{
public:
    ShellHarness()
        : m_store(std::make_unique<PersistenceService>(m_dir.path() + QStringLiteral("/history"))),
          m_state(makeState())
    {
    }

    AppState& state() { return *m_state; }
    std::unique_ptr<AppState> takeState() { return std::move(m_state); }

    // A real folder under the temporary directory.
    QString folder(const QString& name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    QString file(const QString& name)
    {
        const QString path = m_dir.path() + QLatin1Char('/') + name;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return path;
    }

    // The fakes made so far, oldest first.
    std::vector<std::shared_ptr<FakeScanner>> scanners;
    // What the next fakes return, in order (an empty result once used up).
    std::deque<AnalysisResult> nextResults;

    // Lets the current scan's fake return and waits until its result is
    // handled and the history save it started has ended.
    void finishCurrentScan()
    {
        const auto task = m_state->currentScanTask();
        ASSERT_TRUE(task);
        ASSERT_TRUE(processEventsUntil([&] { return task->hasStarted(); }));
        auto* fake = static_cast<FakeScanner*>(task->scanner().get());
        ASSERT_TRUE(fake->waitUntilScanning());
        fake->release();
        ASSERT_TRUE(processEventsUntil([&] { return task->hasFinished() && !m_state->isSaving(); }));
    }

    // Puts results into the history as finished scans would, so that the
    // first one given ends up newest.
    void addToHistory(const std::vector<AnalysisResult>& newestFirst)
    {
        for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
            nextResults.push_back(*it);
            m_state->startScan(QUrl::fromLocalFile(folder(QStringLiteral("seed"))));
            finishCurrentScan();
        }
    }

private:
    std::unique_ptr<AppState> makeState()
    {
        AppState::Dependencies deps;
        deps.store = m_store.get();
        deps.makeScanner = [this]() -> std::shared_ptr<Scanner> {
            AnalysisResult result;
            if (!nextResults.empty()) {
                result = nextResults.front();
                nextResults.pop_front();
            }
            auto fake = std::make_shared<FakeScanner>(FakeScanner::Ending::result, result, true);
            scanners.push_back(fake);
            return fake;
        };
        return std::make_unique<AppState>(std::move(deps));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<PersistenceService> m_store;
    std::unique_ptr<AppState> m_state;
};

// A folder picker that remembers that it was opened and answers on request.
class FakeFolderPicker : public FolderPicker
{
public:
    struct Log {
        int opened = 0;
        Completion pending;
    };

    explicit FakeFolderPicker(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    void open(QWidget*, Completion completion) override
    {
        ++m_log->opened;
        m_log->pending = std::move(completion);
    }

private:
    std::shared_ptr<Log> m_log;
};

// Drags `mime` over `target` and drops it there; true when the drop was taken.
inline bool dragAndDrop(QWidget* target, const QMimeData* mime, bool* hoverAccepted = nullptr)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    if (hoverAccepted)
        *hoverAccepted = enter.isAccepted();
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

inline AnalysisResult resultAt(const QString& rootPath, qint64 size, const QDateTime& date = QDateTime::currentDateTimeUtc())
{
    AnalysisResult r;
    r.rootPath = rootPath;
    r.rootName = rootPath.section(QLatin1Char('/'), -1);
    r.totalSize = size;
    r.scanDate = date;
    return r;
}
