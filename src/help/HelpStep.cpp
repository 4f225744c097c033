#include "help/HelpStep.h"

#include "help/HelpText.h"
#include "ui/AccentColor.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kBadge = 26;
constexpr int kSpacing = 12;
// 14 pixels at the desktop's 96 dots per inch.
constexpr qreal kNumberSize = 14 * 0.75;
}

HelpStep::HelpStep(qint64 number, const QString& text, QWidget* parent)
    : QWidget(parent), m_number(number), m_text(new HelpText(text, Theme::TextStyle::body))
{
    auto* layout = new QHBoxLayout(this);
    // The circle is painted in the left margin.
    // The first line of the text sits on the middle of the circle.
    const int lineTop = std::max(0, (kBadge - QFontMetrics(m_text->font()).height()) / 2);
    layout->setContentsMargins(kBadge + kSpacing, lineTop, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    setMinimumHeight(kBadge);
}

QString HelpStep::text() const { return m_text->text(); }

QRect HelpStep::badgeRect() const { return {0, 0, kBadge, kBadge}; }

void HelpStep::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(accentColor());
    p.drawEllipse(badgeRect());
    p.setPen(Qt::white);
    p.setFont(Theme::systemFont(kNumberSize, QFont::Bold, Theme::Design::rounded));
    p.drawText(badgeRect(), Qt::AlignCenter | Qt::TextSingleLine, QString::number(m_number));
}
