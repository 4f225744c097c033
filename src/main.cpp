#include "app/CorvellianspurApp.h"
#include "services/Job.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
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
