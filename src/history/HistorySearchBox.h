#pragma once

#include <QWidget>

class HistoryActionButton;
class QLineEdit;
class SymbolLabel;

// The history's search box: the magnifying glass, a frameless text field
// with the placeholder "Search scans..." and, while there is text, a clear
// button. Padding 8, a faint secondary fill, radius 8. The text is reported
// exactly as typed on every keystroke.
class HistorySearchBox : public QWidget
{
    Q_OBJECT

public:
    explicit HistorySearchBox(QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    QLineEdit* field() const { return m_field; }
    HistoryActionButton* clearButton() const { return m_clear; }

signals:
    void textChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void syncColors();

    SymbolLabel* m_glass;
    QLineEdit* m_field;
    HistoryActionButton* m_clear;
};
