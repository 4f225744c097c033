#pragma once

#include <QFont>
#include <QStyledItemDelegate>

// Paints the largest-files table's "Name" cells (category tile, the name on
// one line, the containing folder under it shortened at its head) and "Type"
// cells (a dot of the category colour and the extension).
class LargestFilesDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit LargestFilesDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QFont m_nameFont, m_folderFont, m_captionFont;
};
