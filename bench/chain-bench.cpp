// chain-bench DIR [LEVELS] [--threads N]
// Peak memory of a scan and of a folder-tree build on a chain of LEVELS
// nested folders (default 100000), beside a flat folder with the same number
// of entries: the chain holds one folder and one file at every level, the
// flat folder LEVELS folders of one file each. DIR gets "chain-LEVELS" and
// "flat-LEVELS" once; later runs reuse them. Each measurement runs in a
// child process of its own, whose peak resident memory is read with wait4.
#include "BenchSupport.h"

#include "model/Error.h"
#include "services/FileSystemScanner.h"
#include "services/FolderTreeBuilder.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool makeFileAt(int dirFd, const char* name)
{
    const int fd = ::openat(dirFd, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = ::write(fd, "0123456789", 10) == 10;
    ::close(fd);
    return ok;
}

// Both trees, made with descriptors so that no path grows with the depth.
// A finished tree carries a marker file written last.
bool makeTrees(const std::string& dir, long levels)
{
    const std::string chain = dir + "/chain-" + std::to_string(levels);
    const std::string flat = dir + "/flat-" + std::to_string(levels);
    ::mkdir(dir.c_str(), 0755);
    for (const std::string& root : {chain, flat}) {
        const bool isChain = root == chain;
        const std::string marker = root + ".done";
        if (::access(marker.c_str(), F_OK) == 0)
            continue;
        if (::mkdir(root.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        int current = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (current < 0)
            return false;
        char name[32];
        for (long i = 0; i < levels; ++i) {
            std::snprintf(name, sizeof name, isChain ? "level%07ld" : "folder%07ld", i);
            if (::mkdirat(current, name, 0755) != 0 && errno != EEXIST)
                return false;
            const int next = ::openat(current, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (next < 0 || !makeFileAt(next, "file.txt"))
                return false;
            if (isChain) {
                ::close(current);
                current = next;
            } else {
                ::close(next);
            }
        }
        ::close(current);
        const int done = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (done < 0)
            return false;
        ::close(done);
    }
    return true;
}

struct Measured {
    double peakMb = 0;
    double seconds = 0;
    bool ok = false;
};

// Runs `body` in a child process and returns its peak memory and wall time.
template <typename Body>
Measured inChild(Body body)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    Measured m;
    if (pid < 0)
        return m;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return m;
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.peakMb = double(usage.ru_maxrss) / 1024.0;
    m.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return m;
}

Measured scanOnce(const std::string& root, int threads)
{
    return inChild([&] {
        FileSystemScanner::Options options;
        options.threads = threads;
        FileSystemScanner scanner(options);
        try {
            return scanner.scan(QFile::decodeName(root.c_str())).folderCount > 0;
        } catch (const Error& e) {
            std::fprintf(stderr, "chain-bench: %s\n", e.what());
            return false;
        }
    });
}

Measured buildOnce(const std::string& root, int threads)
{
    return inChild([&] {
        FolderTreeBuilder builder(QFile::decodeName(root.c_str()), QDateTime::currentDateTimeUtc(),
                                  std::make_shared<std::atomic<bool>>(false), {}, threads);
        try {
            return builder.build().fileCount > 0;
        } catch (const Error& e) {
            std::fprintf(stderr, "chain-bench: %s\n", e.what());
            return false;
        }
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const char* dir = nullptr;
    long levels = 100000;
    int threads = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            threads = std::atoi(argv[++i]);
        else if (!dir)
            dir = argv[i];
        else
            levels = std::atol(argv[i]);
    }
    if (!dir || levels < 1) {
        std::fprintf(stderr, "usage: chain-bench DIR [LEVELS] [--threads N]\n");
        return 2;
    }
    if (!makeTrees(dir, levels)) {
        std::fprintf(stderr, "chain-bench: cannot make the trees in %s: %s\n", dir, std::strerror(errno));
        return 1;
    }
    const std::string chain = std::string(dir) + "/chain-" + std::to_string(levels);
    const std::string flat = std::string(dir) + "/flat-" + std::to_string(levels);

    const Measured flatScan = scanOnce(flat, threads);
    const Measured chainScan = scanOnce(chain, threads);
    const Measured flatTree = buildOnce(flat, threads);
    const Measured chainTree = buildOnce(chain, threads);
    std::printf("levels %ld, %ld entries in each tree\n", levels, 2 * levels);
    std::printf("%-12s%12s%12s%10s\n", "", "peak MB", "seconds", "ok");
    const auto row = [](const char* label, const Measured& m) {
        std::printf("%-12s%12.1f%12.3f%10s\n", label, m.peakMb, m.seconds, m.ok ? "yes" : "FAILED");
    };
    row("flat scan", flatScan);
    row("chain scan", chainScan);
    row("flat tree", flatTree);
    row("chain tree", chainTree);
    std::printf("levels %ld flat_scan_mb %.1f chain_scan_mb %.1f scan_ratio %.2f flat_tree_mb %.1f chain_tree_mb %.1f "
                "tree_ratio %.2f\n",
                levels, flatScan.peakMb, chainScan.peakMb, chainScan.peakMb / flatScan.peakMb, flatTree.peakMb,
                chainTree.peakMb, chainTree.peakMb / flatTree.peakMb);
    return flatScan.ok && chainScan.ok && flatTree.ok && chainTree.ok ? 0 : 1;
}
