/*
 * Paints the name and type cells of the largest-files table by hand and leaves the other columns
 * to the standard delegate. For its own cells it first has the style draw an empty item, which
 * supplies background and selection, and then puts the icon or dot and the shortened text on top.
 * The texts, the folder and the category come from the model through its roles.
 */
#include "dashboard/LargestFilesDelegate.h"

#include "dashboard/FileIconView.h"
#include "dashboard/LargestFilesModel.h"
#include "ui/TextLine.h"
#include "ui/Theme.h"

#include <QApplication>
#include <QPainter>

// The fonts are made once here, since paint runs for every visible cell.
LargestFilesDelegate::LargestFilesDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_nameFont(Theme::font(Theme::TextStyle::body)),
      m_folderFont(Theme::font(Theme::TextStyle::caption2)), m_captionFont(Theme::font(Theme::TextStyle::caption))
{
}

void LargestFilesDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int column = index.column();
    if (column != LargestFilesModel::nameColumn && column != LargestFilesModel::typeColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background and selection as the style draws them, without text.
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // initStyleOption has just filled in the model's text, so it is cleared afterwards; otherwise
    // the style would draw it beneath the text painted below.
    base.text.clear();
    base.icon = QIcon();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor selectedText = option.palette.color(QPalette::HighlightedText);
    // The model hands the category over as an int, which is cast back here.
    const auto category = FileCategory(index.data(LargestFilesModel::categoryRole).toInt());
    const QRect r = option.rect.adjusted(6, 0, -6, 0);
    painter->save();
    painter->setClipRect(option.rect);
    if (column == LargestFilesModel::nameColumn) {
        FileIconView::paint(*painter, QRectF(r.left(), r.top(), FileIconView::kSize, r.height()), category);
        const int x = r.left() + FileIconView::kSize + 8;
        // A very narrow column would give a negative width, so it is held at 0.
        const int width = std::max(0, r.right() - x);
        const QFont& nameFont = m_nameFont;
        const QFont& folderFont = m_folderFont;
        const QFontMetrics nm(nameFont), fm(folderFont);
        // Each line as tall as its font's whole ink: the folder line's underscores stay.
        const int nameHeight = TextLine::height(nameFont), folderHeight = TextLine::height(folderFont);
        // Centres both lines and the gap of 2 between them as one block. In a row 40 high with
        // lines of 18 and 12, they start (40 - 18 - 2 - 12) / 2 = 4 below the top.
        const int top = r.top() + (r.height() - nameHeight - 2 - folderHeight) / 2;
        painter->setFont(nameFont);
        painter->setPen(selected ? selectedText : Theme::primary());
        TextLine::draw(*painter, QRectF(x, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       nm.elidedText(index.data().toString(), Qt::ElideRight, width));
        painter->setFont(folderFont);
        painter->setPen(selected ? selectedText : Theme::tertiary());
        // Cutting at the left keeps the end of the path, the folder nearest the file.
        TextLine::draw(*painter, QRectF(x, top + nameHeight + 2, width, folderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(index.data(LargestFilesModel::folderRole).toString(), Qt::ElideLeft, width));
    } else {
        painter->setRenderHint(QPainter::Antialiasing);
        // The dot is 8 across and starts 4 above the row's centre; the text begins 12 in, which
        // leaves a gap of 4.
        const QRectF dot(r.left(), r.center().y() - 4, 8, 8);
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::color(colorName(category)));
        painter->drawEllipse(dot);
        const QFont& caption = m_captionFont;
        painter->setFont(caption);
        painter->setPen(selected ? selectedText : Theme::secondary());
        const QRect text(r.left() + 12, r.top(), std::max(0, r.width() - 12), r.height());
        TextLine::draw(*painter, QRectF(text), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetrics(caption).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    }
    // Undoes the clip, pen, brush, font and render hint, so the next cell does not inherit them.
    painter->restore();
}

QSize LargestFilesDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize s = QStyledItemDelegate::sizeHint(option, index);
    // The standard hint knows nothing of the second line in the name cells, so rows are at least
    // 40 high.
    s.setHeight(std::max(s.height(), 40));
    return s;
}
