#pragma once

// What the engine benchmarks share: the command line DIR [--threads N]
// [--json FILE], the peak resident memory, and writing the JSON they make.
#include <QByteArray>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/resource.h>

namespace bench {

struct Arguments {
    const char* dir = nullptr;
    const char* jsonPath = nullptr;
    int threads = 0;  // 0: the engine's own choice
};

// The arguments, or nothing after printing the usage line of `program`.
inline std::optional<Arguments> parseArguments(int argc, char** argv, const char* program)
{
    Arguments a;
    bool ok = true;
    for (int i = 1; i < argc && ok; ++i) {
        if (std::strcmp(argv[i], "--threads") == 0 && i + 1 < argc)
            a.threads = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--json") == 0 && i + 1 < argc)
            a.jsonPath = argv[++i];
        else if (!a.dir && argv[i][0] != '-')
            a.dir = argv[i];
        else
            ok = false;
    }
    if (!ok || !a.dir) {
        std::fprintf(stderr, "usage: %s DIR [--threads N] [--json FILE]\n", program);
        return std::nullopt;
    }
    return a;
}

// The process's peak resident set size so far, in MB.
inline double peakRssMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Writes `data` to `path`; false (after saying so) when that fails.
inline bool writeOutput(const char* path, const QByteArray& data, const char* program)
{
    QFile out(QFile::decodeName(path));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data) != data.size()) {
        std::fprintf(stderr, "%s: cannot write %s\n", program, path);
        return false;
    }
    return true;
}

}  // namespace bench
