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
    if (m_box && !m_box->isVisible() && m_window->isVisible())
        m_box->open();
}

bool ErrorAlert::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Show)
        openWhenWindowShows();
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
