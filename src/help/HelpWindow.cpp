/*
 * Wraps one HelpView in a top-level window; the view fills it without margins, so its size limits
 * pass straight through to the window.
 */
#include "help/HelpWindow.h"

#include "help/HelpView.h"

#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_view(new HelpView(this))
{
    setObjectName(QString::fromLatin1(kIdentifier));
    setWindowTitle(QStringLiteral("Corvellian Spur Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // The window follows its content's minimum and maximum size.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    resize(850, 650);
}
