#include "app/CorvellianspurApp.h"
#include "services/Job.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>

int main(int argc, char** argv)
{
    // Each thread that allocates gets a heap arena of its own, 64 MB of
    // address space apiece, up to eight per core: Qt's pooled threads (image
    // conversions) and the workers took over 1 GB of it, so that a second
    // scan under an address-space limit of a shared machine failed. Eight
    // arenas serve the threads that allocate (a walk's readers do not), at
    // no cost in speed measured.
    mallopt(M_ARENA_MAX, 8);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellian Spur"));
    QApplication::setApplicationVersion(QStringLiteral(CORVELLIAN_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    int status = 0;
    {
        CorvellianspurApp corvellianspur;
        corvellianspur.show();
        status = app.exec();
    }
    // A worker abandoned in a file-system call (a mount that stopped
    // answering) may wake at any moment: end here, without the static
    // destructors it could still run into.
    if (Job::abandonedRunning() > 0) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}
