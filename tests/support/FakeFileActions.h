#pragma once

#include "ui/FileActions.h"

#include <QString>
#include <QStringList>

#include <memory>

// File actions that only write down what they were asked, in order, as
// "reveal /a", "open /a", "copy /a". With `failing` set, every reveal and
// open reports its failure at once, as a desktop without a file manager or
// an application for the file does.
class FakeFileActions : public FileActions
{
public:
    explicit FakeFileActions(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) : m_log(std::move(log)) {}

    void reveal(const QString& path, Failed failed) override { record(QStringLiteral("reveal "), path, failed); }
    void open(const QString& path, Failed failed) override { record(QStringLiteral("open "), path, failed); }
    void copyPath(const QString& text) override { *m_log << QStringLiteral("copy ") + text; }

    const QStringList& log() const { return *m_log; }
    std::shared_ptr<QStringList> sharedLog() const { return m_log; }
    // The path of the last reveal or open, as it was handed over.
    const QString& lastPath() const { return m_lastPath; }

    bool failing = false;

private:
    void record(const QString& action, const QString& path, const Failed& failed)
    {
        *m_log << action + path;
        m_lastPath = path;
        if (failing && failed)
            failed();
    }

    std::shared_ptr<QStringList> m_log;
    QString m_lastPath;
};
