/*
 * Turns a folder's raw kernel records into a list sorted by name. Records land in m_buffer; their
 * names are copied to one arena, and entries that refer to it by offset gather in m_scratch. These
 * are sorted by inode for the attribute pass, then by name, and swapped into m_entries, which
 * stays empty until then. All listings in the process share the entry reader and the note that
 * statx is missing, both atomics, while the buffers belong to one listing and are overwritten by
 * its next read.
 */
#include "platform/DirectoryListing.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr size_t kEntriesAtFirst = 1024;

// Mirrors the record layout the kernel writes, so field order and types must stay. d_name is only
// the start of the name, which runs on to its NUL within d_reclen bytes.
struct LinuxDirent64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[1];
};

std::atomic<bool> g_statxMissing{false};
std::atomic<DirectoryListing::EntryReader> g_entryReader{&DirectoryListing::readEntries};

EntryKind kindFromMode(unsigned mode)
{
    if (S_ISREG(mode))
        return EntryKind::file;
    if (S_ISDIR(mode))
        return EntryKind::directory;
    if (S_ISLNK(mode))
        return EntryKind::symlink;
    return EntryKind::other;
}

EntryKind kindFromType(unsigned char type)
{
    switch (type) {
    case DT_REG: return EntryKind::file;
    case DT_DIR: return EntryKind::directory;
    case DT_LNK: return EntryKind::symlink;
    // Some file systems report no type; the entry stays unknown unless examine settles it from the
    // mode.
    case DT_UNKNOWN: return EntryKind::unknown;
    default: return EntryKind::other;
    }
}

std::int64_t clampSize(std::uint64_t size)
{
    constexpr auto kMax = std::uint64_t(std::numeric_limits<std::int64_t>::max());
    return size > kMax ? std::int64_t(kMax) : std::int64_t(size);
}

}  // namespace

bool DirectoryListing::examine(int dirFd, const char* name, ListedEntry& entry)
{
    // Set before any call that can fail: a failed examination leaves hasAttributes false, examined
    // true and the kind from the record untouched.
    entry.hasAttributes = false;
    entry.examined = true;
    if (!g_statxMissing.load(std::memory_order_relaxed)) {
        struct statx sx {};
        const int rc = statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC,
                             STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_MTIME | STATX_INO, &sx);
        if (rc == 0) {
            entry.kind = kindFromMode(sx.stx_mode);
            entry.size = clampSize(sx.stx_size);
            entry.mtimeSeconds = sx.stx_mtime.tv_sec;
            entry.mtimeNanoseconds = sx.stx_mtime.tv_nsec;
            entry.device = makedev(sx.stx_dev_major, sx.stx_dev_minor);
            entry.inode = sx.stx_ino;
            entry.hasAttributes = true;
            return true;
        }
        // Any other error is an answer about this entry, so only a missing system call leads to
        // fstatat.
        if (errno != ENOSYS)
            return false;
        // Relaxed order is enough: a thread that sees the old value only makes one more statx call
        // and falls back as well.
        g_statxMissing.store(true, std::memory_order_relaxed);
    }
    struct stat st {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT) != 0)
        return false;
    entry.kind = kindFromMode(st.st_mode);
    // A negative size becomes 0 before the cast, which would otherwise make it huge and clamp it
    // to the maximum.
    entry.size = clampSize(std::uint64_t(st.st_size < 0 ? 0 : st.st_size));
    entry.mtimeSeconds = st.st_mtim.tv_sec;
    entry.mtimeNanoseconds = std::uint32_t(st.st_mtim.tv_nsec);
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    entry.hasAttributes = true;
    return true;
}

long DirectoryListing::readEntries(int dirFd, char* buffer, size_t size)
{
    return syscall(SYS_getdents64, dirFd, buffer, size);
}

void DirectoryListing::setEntryReader(EntryReader reader)
{
    // The stored pointer is never null, so read calls it without a check.
    g_entryReader.store(reader ? reader : &DirectoryListing::readEntries);
}

void DirectoryListing::prepare()
{
    // m_buffer gets its size only here, so a full-sized one means the work was done by an earlier
    // call.
    if (m_buffer.size() >= kBufferSize)
        return;
    // Room from the start for a folder of common size (pages are only taken
    // when touched): every buffer that grows later is mapped anew, and giving
    // back the old one stops every thread of the process a moment while the
    // mapping goes.
    m_buffer.resize(kBufferSize);
    m_entries.reserve(kEntriesAtFirst);
    m_scratch.reserve(kEntriesAtFirst);
    m_names.reserve(kEntriesAtFirst * 64);
}

int DirectoryListing::read(int dirFd, Options options)
{
    // Clearing keeps the capacity for reuse, and doing it before prepare leaves the listing empty
    // if that throws.
    m_entries.clear();
    m_scratch.clear();
    m_names.clear();
    prepare();
    int error = 0;
    if (options.rewind)
        lseek(dirFd, 0, SEEK_SET);  // from the first entry, also on a second read
    const auto cancelled = [&options] {
        return options.cancel && options.cancel->load(std::memory_order_relaxed);
    };
    for (;;) {
        if (cancelled()) {
            error = ECANCELED;
            break;
        }
        const long n = g_entryReader.load(std::memory_order_relaxed)(dirFd, m_buffer.data(), m_buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            // An interrupted call goes back through the cancel check, so a reader stuck in retries
            // can still be stopped.
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        for (long pos = 0; pos < n;) {
            const auto* d = reinterpret_cast<const LinuxDirent64*>(m_buffer.data() + pos);
            // Advanced before the checks below, so that a skipped entry does not stall the loop:
            // records of 24 and 32 bytes take pos from 0 to 24 to 56.
            pos += d->d_reclen;
            const char* name = d->d_name;
            const size_t length = std::strlen(name);
            if (name[0] == '.' && (length == 1 || (length == 2 && name[1] == '.')))
                continue;
            if (options.skipHidden && name[0] == '.')
                continue;
            if (m_names.size() + length + 1 > std::numeric_limits<std::uint32_t>::max())
                continue;  // beyond any real folder; the entry is left out
            ListedEntry entry;
            entry.nameOffset = std::uint32_t(m_names.size());
            // The name fits in 16 bits because its whole record is measured by an unsigned short.
            entry.nameLength = std::uint16_t(length);
            entry.kind = kindFromType(d->d_type);
            entry.inode = d->d_ino;
            m_names.insert(m_names.end(), name, name + length + 1);
            m_scratch.push_back(entry);
        }
    }
    if (options.readAttributes) {
        // In inode order: on a cold cache neighbouring inodes share a block of
        // the inode table, so the reads come in order and once.
        std::sort(m_scratch.begin(), m_scratch.end(),
                  [](const ListedEntry& a, const ListedEntry& b) { return a.inode < b.inode; });
        // Counts examined entries only, not skipped folders: with 100 of them the flag is polled
        // at the 32nd, 64th and 96th.
        size_t examined = 0;
        for (ListedEntry& entry : m_scratch) {
            if (!options.examineFolders && entry.kind == EntryKind::directory)
                continue;
            // On a cold cache one examination can wait for the disk.
            if (++examined % 32 == 0 && cancelled()) {
                // The entries not reached keep examined false and the kind from their record, and
                // are still sorted and returned.
                error = ECANCELED;
                break;
            }
            examine(dirFd, m_names.data() + entry.nameOffset, entry);
        }
    }
    // Taken once the arena has stopped growing, since an insertion could move it and leave the
    // pointer dangling.
    const char* names = m_names.data();
    std::sort(m_scratch.begin(), m_scratch.end(), [names](const ListedEntry& a, const ListedEntry& b) {
        return std::string_view(names + a.nameOffset, a.nameLength) <
               std::string_view(names + b.nameOffset, b.nameLength);
    });
    // m_scratch receives the empty vector with its capacity, so both buffers serve the next read.
    m_entries.swap(m_scratch);
    return error;
}

}  // namespace platform
