#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

// One summary tile: a tinted symbol with a chevron, a large value and under it
// the subtitle when there is one, else the title. It fades in and grows from
// 95 % to full size the first time it is shown, after a short random delay.
// A new value on a tile already on screen counts to it from the one shown.
class SummaryCard : public QWidget
{
    Q_OBJECT
public:
    SummaryCard(QString title, QString value, std::optional<QString> subtitle, QString icon, QString colorName,
                QWidget* parent = nullptr);

    // How a number is written on the tile: the byte text, a grouped count.
    using Format = std::function<QString(qint64)>;

    // A value without a number: shown at once.
    void setValue(const QString& value);
    // A value and the number it writes: on a tile that has appeared and is
    // on screen the digits count from the number shown to this one; else
    // it is shown at once.
    void setValue(qint64 number, Format format);
    // The value the tile shows once any transition has ended.
    QString value() const { return m_value; }
    // The value drawn now, part-way through a transition.
    QString shownValue() const { return m_shown; }
    // The running numeric transition, or none.
    QVariantAnimation* valueTransition() const { return m_transition; }
    QString title() const { return m_title; }
    // The line under the value: the subtitle, or the title when there is none.
    QString caption() const { return m_subtitle.value_or(m_title); }
    bool isAnimated() const { return m_isAnimated; }
    // The current scale and opacity of the appear animation.
    qreal appearProgress() const { return m_progress; }

    void animateIn();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QString m_shown;
    std::optional<qint64> m_number;
    qint64 m_shownNumber = 0;
    Format m_format;
    QVariantAnimation* m_transition = nullptr;
    std::optional<QString> m_subtitle;
    QString m_icon;
    QString m_colorName;
    bool m_isAnimated = false;
    qreal m_progress = 0;
    QVariantAnimation* m_animation = nullptr;
};
