#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvellian Spur"));
    QApplication::setApplicationVersion(QStringLiteral(CORVELLIAN_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Corvellian Spur"));
    window.resize(1200, 800);
    window.show();
    return app.exec();
}
