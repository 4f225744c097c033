#include "services/FolderTreeBuilder.h"

#include "model/FileNameCodec.h"
#include "model/FolderTreeError.h"
#include "model/Formatting.h"
#include "model/RootPath.h"
#include "platform/DirectoryHandle.h"
#include "platform/DirectoryListing.h"
#include "platform/TreeWalker.h"

#include <QRandomGenerator>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <string>
#include <utility>

namespace {

QString decodedName(std::string_view name) { return FileNameCodec::decode(name); }

QString systemWords(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A folder of the building stage whose entries are still being visited.
struct Frame {
    // The folder's entries; null for a package (listed when entered) and for
    // a virtual file system (left empty).
    const platform::WalkBlock* block = nullptr;
    std::uint32_t next = 0;  // the next entry of the block
    qint64 ordinal = 0;      // the next subfolder's colour index
    qint64 depth = 0;
    qint64 colorIndex = 0;
    qint64 totalSize = 0;
    qint64 fileCount = 0;
    FolderPath path;  // shares its parent's: the chain of frames holds each name once
    QString name;
    std::vector<FolderInfo> children;  // kept ones, in listing order
};

// Makes the nodes of one build. Each gets a new random (version 4) UUID from
// a generator seeded once from the system's source: asking the system for
// every one of a hundred thousand nodes would cost more than the whole
// building stage.
class NodeFactory
{
public:
    NodeFactory()
    {
        std::array<quint32, 8> seed;
        QRandomGenerator::system()->fillRange(seed.data(), qsizetype(seed.size()));
        m_random = QRandomGenerator(seed.data(), qsizetype(seed.size()));
    }

    FolderInfo make()
    {
        quint32 bits[4];
        m_random.fillRange(bits);
        return FolderInfo(QUuid(bits[0], quint16(bits[1]), quint16((bits[1] >> 16 & 0x0FFF) | 0x4000),
                                uchar((bits[2] & 0x3F) | 0x80), uchar(bits[2] >> 8), uchar(bits[2] >> 16),
                                uchar(bits[2] >> 24), uchar(bits[3]), uchar(bits[3] >> 8), uchar(bits[3] >> 16),
                                uchar(bits[3] >> 24)));
    }

private:
    QRandomGenerator m_random;
};

bool isKept(const FolderInfo& node) { return node.totalSize > 0 || !node.childFolders.empty(); }

}  // namespace

FolderTreeBuilder::FolderTreeBuilder(QString rootPath, QDateTime startTime,
                                     std::shared_ptr<const std::atomic<bool>> cancelled, Hooks hooks, int threads)
    : m_rootPath(std::move(rootPath)),
      m_startTime(std::move(startTime)),
      m_cancelled(std::move(cancelled)),
      m_hooks(std::move(hooks)),
      m_threads(threads)
{
}

QString FolderTreeBuilder::nodePath(const QString& rootPath)
{
    return normalizedRootPath(rootPath);
}

QString FolderTreeBuilder::rootName(const QString& rootPath)
{
    return lastPathComponent(nodePath(rootPath));
}

void FolderTreeBuilder::publish(FolderTreeProgress::Phase phase, qint64 total, qint64 processed,
                                const QString& current)
{
    if (!m_hooks.publish)
        return;
    FolderTreeProgress p;
    p.phase = phase;
    p.totalItems = total;
    p.processedItems = processed;
    p.currentFolder = current;
    p.startTime = m_startTime;
    m_hooks.publish(p);
}

void FolderTreeBuilder::throwIfCancelled() const
{
    if (m_cancelled->load(std::memory_order_relaxed))
        throw FolderTreeError::cancelled();
}

FolderInfo FolderTreeBuilder::build()
{
    using Phase = FolderTreeProgress::Phase;
    using platform::WalkBlock;
    using platform::WalkEntry;
    const auto countText = [](qint64 items, qint64 folders) {
        return formatNumber(items) + QStringLiteral(" items (") + formatNumber(folders) + QStringLiteral(" folders)");
    };

    // Stage one: find every folder (and read every entry, which the second
    // stage adds up without touching the disk again).
    if (m_hooks.stageStarted)
        m_hooks.stageStarted(Phase::enumerating);
    platform::TreeWalker::Options options;
    options.threads = m_threads;
    options.cancel = m_cancelled.get();
    options.tickInterval = std::chrono::milliseconds(100);
    options.tick = [&](const platform::TreeWalker::Progress& p) {
        publish(Phase::enumerating, 0, qint64(p.entries), countText(qint64(p.entries), qint64(p.folders)));
    };
    const platform::WalkedTree walked = platform::TreeWalker::walk(FileNameCodec::encode(m_rootPath).toStdString(), options);
    throwIfCancelled();
    // Not one thread, no descriptor or no memory to be had: a tree without
    // the folders the walk could not read would pass for the whole.
    if (walked.error() != 0)
        throw FolderTreeError::failed(m_rootPath, systemWords(walked.error()));
    qint64 total = 0;
    walked.forEachEntry([&](const WalkBlock& block, std::uint32_t index, std::uint32_t) {
        total += block.entries()[index].isDirectory() ? 1 : 0;
        return true;
    });
    publish(Phase::enumerating, 0, qint64(walked.entryCount()), countText(qint64(walked.entryCount()), total));
    throwIfCancelled();

    // Stage two: every folder in turn, each after all of its subfolders.
    m_folderCount = total;
    m_processed = 0;
    publish(Phase::building, total, 0, m_rootPath);
    if (m_hooks.stageStarted)
        m_hooks.stageStarted(Phase::building);
    const qint64 updateInterval = std::max<qint64>(total / 200, 1);

    // An explicit stack instead of recursion, so that depth costs heap, not stack.
    std::vector<Frame> stack;
    std::optional<FolderInfo> root;
    NodeFactory nodes;
    platform::DirectoryListing listing;
    // Pushes a readable folder; counts an unreadable one at once: a node of
    // size 0 without children, neither published nor, below the root, kept.
    const auto enter = [&](const WalkBlock* parent, std::uint32_t index, qint64 depth, qint64 colorIndex,
                           FolderPath path, QString name) {
        throwIfCancelled();
        Frame frame;
        bool readable = true;
        if (!parent) {
            frame.block = walked.root();
            readable = frame.block != nullptr;
        } else {
            const WalkEntry& entry = parent->entries()[index];
            frame.block = entry.child;
            if (entry.has(WalkEntry::package)) {
                // Listed for its own size; whatever it holds counts as files.
                // Opened below its parent, so that a link put in its place is not followed.
                const std::string parentPath =
                    parent->parent ? walked.path(parent->parent, parent->indexInParent) : walked.rootPath();
                int error = 0;
                const platform::DirectoryHandle up = platform::DirectoryHandle::openPath(parentPath.c_str(), &error);
                const platform::DirectoryHandle dir =
                    up.isOpen() ? platform::DirectoryHandle::openChild(up.fd(), parent->cName(index), &error)
                                : platform::DirectoryHandle();
                // Out of descriptors is no answer about the package: the build fails.
                if (error == EMFILE || error == ENFILE)
                    throw FolderTreeError::failed(m_rootPath, systemWords(error));
                readable = dir.isOpen() && listing.read(dir.fd()) == 0;
                for (size_t i = 0; readable && i < listing.size(); ++i) {
                    throwIfCancelled();
                    if (listing[i].hasAttributes) {
                        frame.totalSize = saturatingAdd(frame.totalSize, listing[i].size);
                        ++frame.fileCount;
                    }
                }
            } else if (!entry.child && !entry.has(WalkEntry::virtualMount)) {
                readable = false;  // could not be opened or examined
            }
        }
        if (!readable) {
            ++m_processed;
            if (stack.empty()) {
                root = nodes.make();
                root->path = std::move(path);
                root->name = std::move(name);
                root->depth = depth;
                root->color = folderColorAt(colorIndex);
            }
            return;
        }
        frame.depth = depth;
        frame.colorIndex = colorIndex;
        frame.path = std::move(path);
        frame.name = std::move(name);
        stack.push_back(std::move(frame));
    };

    enter(nullptr, 0, 0, 0, FolderPath(nodePath(m_rootPath)), rootName(m_rootPath));
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.block && top.next < top.block->count) {
            throwIfCancelled();
            const std::uint32_t index = top.next++;
            const WalkEntry& entry = top.block->entries()[index];
            if (!entry.isDirectory()) {
                // A file, a link, anything else: counted when its size could be read.
                if (entry.has(WalkEntry::hasAttributes)) {
                    top.totalSize = saturatingAdd(top.totalSize, entry.size);
                    ++top.fileCount;
                }
                continue;
            }
            QString name = decodedName(top.block->name(index));
            FolderPath path = top.path.child(name);
            enter(top.block, index, top.depth + 1, top.ordinal++, std::move(path), std::move(name));
            continue;
        }

        ++m_processed;
        if (m_processed % updateInterval == 0 || m_processed >= total)
            publish(Phase::building, total, m_processed, top.name);

        FolderInfo node = nodes.make();
        node.path = std::move(top.path);
        node.name = std::move(top.name);
        node.totalSize = top.totalSize;
        node.fileCount = top.fileCount;
        node.childFolders = std::move(top.children);
        std::stable_sort(node.childFolders.begin(), node.childFolders.end(),
                         [](const FolderInfo& a, const FolderInfo& b) { return a.totalSize > b.totalSize; });
        node.depth = top.depth;
        node.color = folderColorAt(top.colorIndex);
        stack.pop_back();
        if (stack.empty()) {
            root = std::move(node);
            break;
        }
        Frame& parent = stack.back();
        if (isKept(node)) {
            parent.totalSize = saturatingAdd(parent.totalSize, node.totalSize);
            parent.fileCount = saturatingAdd(parent.fileCount, node.fileCount);
            parent.children.push_back(std::move(node));
        }
    }

    publish(Phase::complete, total, m_processed, m_rootPath);
    return std::move(*root);
}
