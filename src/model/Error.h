#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <utility>

// The base of every error the engine throws: one user-facing description.
class Error : public std::exception
{
public:
    explicit Error(QString description) : m_description(std::move(description)), m_utf8(m_description.toUtf8()) {}

    // The message shown to the user, also inside another error.
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};

// An error of the file system or of the operating system, passed on as it stands.
class FileSystemError : public Error
{
public:
    FileSystemError(QString path, QString description) : Error(std::move(description)), m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

private:
    QString m_path;
};

// Runs `work` and gives what it threw as an Error: an Error as it stands, a
// lack of memory in the system's words, any other exception by its text;
// nothing when `work` returned. For the bodies of workers, which must not throw.
template <class Work>
std::optional<Error> failureOf(Work&& work) noexcept
{
    try {
        std::forward<Work>(work)();
        return std::nullopt;
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(QString::fromLocal8Bit(std::strerror(ENOMEM)));
    } catch (const std::exception& e) {
        return Error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Error(QStringLiteral("Unknown error"));
    }
}
