#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

// The full current path on one line, shortened in the middle when too long.
// The whole path is its tooltip; a click selects it, and Ctrl+C or the
// context menu's "Copy" puts the whole path on the clipboard.
class ScanningPathLine : public QWidget
{
    Q_OBJECT
public:
    explicit ScanningPathLine(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    // What is drawn at the current width.
    QString displayedText() const;
    bool isSelected() const { return m_selected; }
    void copy() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_path;
    QString m_safe;
    QFont m_font;
    bool m_selected = false;
};
