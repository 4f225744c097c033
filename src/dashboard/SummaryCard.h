#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// One summary tile: a tinted symbol with a chevron, a large value and under it
// the subtitle when there is one, else the title. It fades in and grows from
// 95 % to full size the first time it is shown, after a short random delay.
class SummaryCard : public QWidget
{
    Q_OBJECT
public:
    SummaryCard(QString title, QString value, std::optional<QString> subtitle, QString icon, QString colorName,
                QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return m_value; }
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
    std::optional<QString> m_subtitle;
    QString m_icon;
    QString m_colorName;
    bool m_isAnimated = false;
    qreal m_progress = 0;
    QVariantAnimation* m_animation = nullptr;
};
