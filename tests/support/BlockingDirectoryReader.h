#pragma once

#include "platform/DirectoryListing.h"

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>

// Makes the reading of one folder block until released, as on a mount whose
// server stopped answering; every other folder reads as usual. Installed for
// the whole process while it exists (one at a time). Its state is never
// freed: a thread abandoned inside the reader may still be there when the
// test and the process end.
class BlockingDirectoryReader
{
public:
    explicit BlockingDirectoryReader(const QString& folder)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(folder).constData(), &st) == 0) {
            std::lock_guard lock(state().mutex);
            state().device = st.st_dev;
            state().inode = st.st_ino;
            state().released = false;
            state().blocked = 0;
            state().readsAfterRelease = 0;
            m_valid = true;
        }
        platform::DirectoryListing::setEntryReader(&read);
    }
    // Releases the readers still blocked; the next listings read as usual.
    ~BlockingDirectoryReader()
    {
        release();
        platform::DirectoryListing::setEntryReader(nullptr);
    }
    BlockingDirectoryReader(const BlockingDirectoryReader&) = delete;
    BlockingDirectoryReader& operator=(const BlockingDirectoryReader&) = delete;

    bool isValid() const { return m_valid; }

    // Waits (up to a generous bound: a hang check) until `count` reads of the folder block.
    bool waitUntilBlocked(int count) const
    {
        std::unique_lock lock(state().mutex);
        return state().changed.wait_for(lock, std::chrono::seconds(30), [count] { return state().blocked >= count; });
    }
    int blocked() const
    {
        std::lock_guard lock(state().mutex);
        return state().blocked;
    }
    // The mount answers again: the blocked reads go on, and so does every later one.
    void release()
    {
        std::lock_guard lock(state().mutex);
        state().released = true;
        state().changed.notify_all();
    }
    // Reads of other folders since the release (those a cancelled walk should not make).
    int readsOfOtherFoldersAfterRelease() const
    {
        std::lock_guard lock(state().mutex);
        return state().readsAfterRelease;
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        dev_t device = 0;
        ino_t inode = 0;
        bool released = true;
        int blocked = 0;
        int readsAfterRelease = 0;
    };
    static State& state()
    {
        static State* shared = new State;  // never freed, see above
        return *shared;
    }

    static long read(int dirFd, char* buffer, size_t size)
    {
        struct stat st {};
        const bool target = ::fstat(dirFd, &st) == 0;
        {
            std::unique_lock lock(state().mutex);
            if (target && st.st_dev == state().device && st.st_ino == state().inode) {
                if (!state().released) {
                    ++state().blocked;
                    state().changed.notify_all();
                    state().changed.wait(lock, [] { return state().released; });
                }
            } else if (state().released) {
                ++state().readsAfterRelease;
            }
        }
        return platform::DirectoryListing::readEntries(dirFd, buffer, size);
    }

    bool m_valid = false;
};
