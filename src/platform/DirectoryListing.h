#pragma once

#include "platform/MappedAllocator.h"

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

// One folder's entries, read through its descriptor with getdents64 and
// examined with statx (fstatat where statx is missing), never following a
// symbolic link and never opening an entry: FIFOs, sockets and devices are
// only examined. Names are raw bytes (any bytes but "/" and NUL, valid UTF-8
// or not). A listing is a reusable scratch object: keep one per thread and
// call `read` for each folder; its buffers are kept between calls.
//
//   platform::DirectoryHandle dir = platform::DirectoryHandle::openPath("/srv");
//   platform::DirectoryListing listing;
//   if (listing.read(dir.fd()) == 0)
//       for (size_t i = 0; i < listing.size(); ++i)
//           use(listing.name(i), listing[i]);            // sorted by name
//   auto sub = platform::DirectoryHandle::openChild(dir.fd(), listing.cName(i));
namespace platform {

enum class EntryKind : std::uint8_t {
    unknown,    // no attributes and no type from getdents64
    file,       // regular file
    directory,
    symlink,
    other,      // FIFO, socket, character or block device
};

struct ListedEntry {
    std::uint32_t nameOffset = 0;  // into the listing's name arena
    std::uint16_t nameLength = 0;
    EntryKind kind = EntryKind::unknown;
    // False when statx failed (no search permission on the folder, the entry
    // vanished...): then only `kind` (from getdents64) is known.
    bool hasAttributes = false;
    bool examined = false;  // statx was tried (see Options::examineFolders)
    std::int64_t size = 0;  // st_size, clamped to the signed 64-bit range
    std::int64_t mtimeSeconds = 0;
    std::uint32_t mtimeNanoseconds = 0;
    std::uint64_t device = 0;  // makedev(major, minor) of the entry itself
    std::uint64_t inode = 0;
};

class DirectoryListing
{
public:
    struct Options {
        bool skipHidden = true;       // leave out names beginning with "."
        bool readAttributes = true;   // statx each entry (else kind from d_type only)
        // With false, entries that getdents64 already types as folders are
        // not examined (`examined` stays false): a caller that opens every
        // folder anyway can fstat the open descriptor instead of a second
        // lookup by name.
        bool examineFolders = true;
        // With false, reading starts wherever the descriptor stands: only for
        // a descriptor that was just opened and never read.
        bool rewind = true;
        // Polled while the folder is read: once true, reading stops and
        // `read` returns ECANCELED with what it has so far.
        const std::atomic<bool>* cancel = nullptr;
    };

    // Reads every entry of the open folder `dirFd` (from its start, whatever
    // was read of it before) except "." and "..",
    // sorted bytewise (unsigned bytes, shorter prefix first) by name.
    // Returns 0, or the errno of a failed getdents64; the entries read before
    // the failure are kept (sorted). A folder removed while open reads empty.
    int read(int dirFd, Options options);
    int read(int dirFd) { return read(dirFd, Options{}); }
    // Takes the buffers for a folder of common size now, as the first read
    // does: a walk maps its readers' buffers before their threads start, so
    // that the mappings do not hold up the page faults of readers at work.
    // Throws std::bad_alloc when the system has no memory.
    void prepare();

    size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const ListedEntry& operator[](size_t i) const { return m_entries[i]; }
    const std::vector<ListedEntry, MappedAllocator<ListedEntry>>& entries() const { return m_entries; }
    std::string_view name(size_t i) const
    {
        return std::string_view(m_names.data() + m_entries[i].nameOffset, m_entries[i].nameLength);
    }
    // The name NUL-terminated, ready for openat/statx relative to the folder.
    const char* cName(size_t i) const { return m_names.data() + m_entries[i].nameOffset; }

    // Reads the attributes of `name` in the open folder `dirFd` (no link
    // following, no automount) into `entry`; false (and hasAttributes false)
    // when that fails.
    static bool examine(int dirFd, const char* name, ListedEntry& entry);

    // How every listing reads an open folder's next entries into a buffer,
    // as getdents64 does: the bytes read, 0 at the end, -1 with errno set.
    using EntryReader = long (*)(int dirFd, char* buffer, size_t size);
    // Replaces the reader of every listing in the process; null restores
    // readEntries. For tests of a folder whose reading blocks, as on a
    // mount whose server stopped answering.
    static void setEntryReader(EntryReader reader);
    // The system's reader: getdents64.
    static long readEntries(int dirFd, char* buffer, size_t size);

private:
    // Every buffer on pages of its own: a walk's threads list folders and
    // must never take from the general allocator (see TreeWalker).
    std::vector<ListedEntry, MappedAllocator<ListedEntry>> m_entries;
    std::vector<ListedEntry, MappedAllocator<ListedEntry>> m_scratch;
    std::vector<char, MappedAllocator<char>> m_names;
    std::vector<char, MappedAllocator<char>> m_buffer;  // the getdents64 buffer, 64 KB
};

}  // namespace platform
