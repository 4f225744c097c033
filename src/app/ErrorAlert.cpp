#include "app/ErrorAlert.h"

#include "state/AppState.h"
#include "ui/DisplaySafe.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

ErrorAlert::ErrorAlert(AppState& state, QWidget* window) : QObject(window), m_state(state), m_window(window)
{
    m_window->installEventFilter(this);
    connect(&m_state, &AppState::errorChanged, this, &ErrorAlert::sync);
    sync();
}

ErrorAlert::~ErrorAlert()
{
    m_closing = true;
    delete m_box.data();
}

void ErrorAlert::sync()
{
    const std::optional<AppError>& error = m_state.error();
    if (!error) {
        if (m_box) {
            m_closing = true;
            m_box->close();
            m_box->deleteLater();
            m_box = nullptr;
            m_closing = false;
        }
        return;
    }

    if (!m_box) {
        m_box = new QMessageBox(m_window);
        m_box->setObjectName(QStringLiteral("errorAlert"));
        m_box->setWindowTitle(QStringLiteral("Error"));
        m_box->setIcon(QMessageBox::Warning);
        m_box->setTextFormat(Qt::PlainText);
        m_box->setWindowModality(Qt::WindowModal);
        QPushButton* ok = m_box->addButton(QStringLiteral("OK"), QMessageBox::RejectRole);
        m_box->setDefaultButton(ok);
        m_box->setEscapeButton(ok);
        connect(m_box, &QMessageBox::finished, this, &ErrorAlert::dismissed);
    }
    // Error texts carry paths: always plain text, control characters made visible.
    m_box->setText(displaySafe(error->errorDescription()));
    m_box->setInformativeText(displaySafe(error->recoverySuggestion()));
    // The message and the suggestion below it stand centred, one over the other.
    if (auto* message = m_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        message->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    if (auto* info = m_box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))) {
        info->setTextFormat(Qt::PlainText);
        info->setFont(Theme::font(Theme::TextStyle::caption));
        info->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    openWhenWindowShows();
}

// A window-modal alert opened over a window not yet on screen would be
// placed and stacked without it, and could end up behind the window it blocks.
void ErrorAlert::openWhenWindowShows()
{
    if (m_box && !m_box->isVisible() && m_window->isVisible()) {
        QWidget* top = m_window->window();
        if (top != m_window)
            top->installEventFilter(this);
        m_box->open();
        centreOnWindow();
    }
}

// The alert stands centred on the main window, also when the window manager
// places or sizes the window only after it has been shown.
void ErrorAlert::centreOnWindow()
{
    if (!m_box || !m_box->isVisible())
        return;
    m_box->adjustSize();
    QRect box(QPoint(0, 0), m_box->size());
    QWidget* top = m_window->window();
    box.moveCenter(top->mapToGlobal(top->rect().center()));
    m_box->move(box.topLeft());
}

bool ErrorAlert::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window || watched == m_window->window()) {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window)
                openWhenWindowShows();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            centreOnWindow();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ErrorAlert::dismissed()
{
    if (m_closing)
        return;
    if (m_box) {
        m_box->deleteLater();
        m_box = nullptr;
    }
    m_state.setError(std::nullopt);
}
