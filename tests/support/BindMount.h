#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>
#include <QString>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A bindfs mount of `source` on `mountPoint`, served by a child process that
// dies with this one (so a failed test never leaves a stopped server behind).
// Stopping the server makes every call into the mount wait, as on a network
// mount that stopped answering. Where FUSE cannot mount (no device, no
// permission, bindfs missing), isMounted() is false and problem() says why.
class BindMount
{
public:
    BindMount(const QString& source, const QString& mountPoint) : m_mountPoint(mountPoint)
    {
        using namespace std::chrono_literals;
        const QString bindfs = QStandardPaths::findExecutable(QStringLiteral("bindfs"));
        if (bindfs.isEmpty()) {
            m_problem = QStringLiteral("bindfs is not installed (scripts/install-deps)");
            return;
        }
        struct stat before {};
        ::stat(QFile::encodeName(mountPoint).constData(), &before);
        const QByteArray program = QFile::encodeName(bindfs);
        const QByteArray from = QFile::encodeName(source);
        const QByteArray to = QFile::encodeName(mountPoint);
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(1);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::execl(program.constData(), "bindfs", "-f", from.constData(), to.constData(), nullptr);
            ::_exit(127);
        }
        const auto end = std::chrono::steady_clock::now() + 10s;
        for (;;) {
            struct stat now {};
            if (::stat(to.constData(), &now) == 0 && now.st_dev != before.st_dev) {
                m_mounted = true;
                return;
            }
            int status = 0;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                m_problem = QStringLiteral("bindfs cannot mount here (no FUSE or no permission)");
                return;
            }
            if (std::chrono::steady_clock::now() > end) {
                m_problem = QStringLiteral("bindfs did not mount within 10 s");
                return;
            }
            std::this_thread::sleep_for(5ms);
        }
    }
    ~BindMount()
    {
        resume();
        if (m_mounted)
            ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool isMounted() const { return m_mounted; }
    const QString& problem() const { return m_problem; }
    // The server stops answering, as a dead network mount does.
    void stop() { ::kill(m_pid, SIGSTOP); }
    void resume()
    {
        if (m_pid > 0)
            ::kill(m_pid, SIGCONT);
    }

    // Threads of this process waiting for an answer of a FUSE server.
    static int threadsWaiting()
    {
        int waiting = 0;
        QDirIterator tasks(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (tasks.hasNext()) {
            QFile wchan(tasks.next() + QStringLiteral("/wchan"));
            if (wchan.open(QIODevice::ReadOnly) && wchan.readAll().startsWith("request_wait_answer"))
                ++waiting;
        }
        return waiting;
    }

private:
    QString m_mountPoint;
    QString m_problem;
    pid_t m_pid = -1;
    bool m_mounted = false;
};
