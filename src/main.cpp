#include "app/CorvellianspurApp.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellian Spur"));
    QApplication::setApplicationVersion(QStringLiteral(CORVELLIAN_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);

    CorvellianspurApp corvellianspur;
    corvellianspur.show();
    return app.exec();
}
