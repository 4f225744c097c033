#pragma once

#include <QObject>
#include <QMessageBox>
#include <QPointer>

class AppState;

class QWidget;

// The one error alert of the main window, bound to AppState::error: shown
// window-modal while an error is pending, "Error" with a single "OK" button,
// the message and below it the recovery suggestion. Dismissing it in any way
// clears the error; a newer error replaces the text of the open alert. An
// error pending before the window is shown opens the alert when it shows. The
// alert stands centred on the window, and follows it while it moves.
class ErrorAlert : public QObject
{
    Q_OBJECT

public:
    ErrorAlert(AppState& state, QWidget* window);
    ~ErrorAlert() override;

    // The open alert, or null.
    QMessageBox* box() const { return m_box.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();
    void openWhenWindowShows();
    void centreOnWindow();
    void dismissed();

    AppState& m_state;
    QWidget* m_window;
    QPointer<QMessageBox> m_box;
    bool m_closing = false;
};
