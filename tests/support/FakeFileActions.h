#pragma once

#include "ui/FileActions.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// File actions that only write down what they were asked, in order, as
// "reveal /a", "open /a", "copy /a". Every reveal and open is answered at
// once: as failed with `failing` set (a desktop without a file manager or an
// application for the file), else as carried out. With `deferring` set the
// answers wait until answerPending(), as the desktop's answers come later.
class FakeFileActions : public FileActions
{
public:
    explicit FakeFileActions(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) : m_log(std::move(log)) {}

    void reveal(const QString& path, Answered answered) override { record(QStringLiteral("reveal "), path, answered); }
    void open(const QString& path, Answered answered) override { record(QStringLiteral("open "), path, answered); }
    void copyPath(const QString& text) override { *m_log << QStringLiteral("copy ") + text; }

    const QStringList& log() const { return *m_log; }
    std::shared_ptr<QStringList> sharedLog() const { return m_log; }
    // The path of the last reveal or open, as it was handed over.
    const QString& lastPath() const { return m_lastPath; }

    // Gives the held answers, in the order asked; `failed` says which paths
    // the desktop could not show or open.
    void answerPending(const QStringList& failed)
    {
        std::vector<std::pair<QString, Answered>> pending;
        pending.swap(m_pending);
        for (auto& [path, answered] : pending)
            if (answered)
                answered(!failed.contains(path));
    }
    size_t pendingCount() const { return m_pending.size(); }

    bool failing = false;
    bool deferring = false;

private:
    void record(const QString& action, const QString& path, const Answered& answered)
    {
        *m_log << action + path;
        m_lastPath = path;
        if (deferring)
            m_pending.emplace_back(path, answered);
        else if (answered)
            answered(!failing);
    }

    std::shared_ptr<QStringList> m_log;
    QString m_lastPath;
    std::vector<std::pair<QString, Answered>> m_pending;
};
