#pragma once

#include <QString>
#include <QWidget>

// A one-line label that shows plain text only (never rich text) and elides it
// to its width: in the middle, at the head, at the tail, or not at all. Control
// characters are shown as visible escapes (see displaySafe). The full text is
// the tooltip while it is elided.
class ElidingLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ElidingLabel(const QString& text = QString(), Qt::TextElideMode mode = Qt::ElideMiddle,
                          QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::TextElideMode elideMode() const { return m_mode; }
    void setElideMode(Qt::TextElideMode mode);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // What is drawn at the current width.
    QString displayedText() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTip();
    int lineHeight() const;

    QString m_text;
    QString m_safe;
    Qt::TextElideMode m_mode;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
