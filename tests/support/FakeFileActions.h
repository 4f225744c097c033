#pragma once

#include "ui/FileActions.h"

#include <QString>
#include <QStringList>

#include <memory>

// File actions that only write down what they were asked, in order, as
// "reveal /a", "open /a", "copy /a".
class FakeFileActions : public FileActions
{
public:
    explicit FakeFileActions(std::shared_ptr<QStringList> log = std::make_shared<QStringList>()) : m_log(std::move(log)) {}

    void reveal(const QString& path) override { *m_log << QStringLiteral("reveal ") + path; }
    void open(const QString& path) override { *m_log << QStringLiteral("open ") + path; }
    void copyPath(const QString& path) override { *m_log << QStringLiteral("copy ") + path; }

    const QStringList& log() const { return *m_log; }
    std::shared_ptr<QStringList> sharedLog() const { return m_log; }

private:
    std::shared_ptr<QStringList> m_log;
};
