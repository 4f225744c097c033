#pragma once

#include "model/ExtensionStats.h"

#include <QWidget>

// One row of the extension breakdown: the extension's badge in its category
// colour, a bar of its share of the scanned bytes, its size and file count.
// The badge's slot is 70 wide, or as wide as its text needs ("No Extension",
// a long extension) up to a limit; the rows of one list share the widest
// slot so that their bars start together.
class ExtensionRow : public QWidget
{
    Q_OBJECT
public:
    ExtensionRow(const ExtensionStats& extension, qint64 totalSize, QWidget* parent = nullptr);

    const ExtensionStats& extension() const { return m_extension; }
    QString badgeText() const;
    QString sizeText() const;
    QString countText() const;
    // The room the badge takes: at least 70, as much as the text needs, at
    // most kMaxBadgeSlot (a text longer still is cut with an ellipsis).
    static double badgeSlotFor(const QString& badgeText);
    double badgeSlot() const { return m_badgeSlot; }
    // Gives the row a slot wider than its own badge needs (a list's widest).
    void setBadgeSlot(double slot);
    // The badge's rectangle and its text as painted.
    QRectF badgeRect() const;
    QString shownBadgeText() const;
    static constexpr double kMinBadgeSlot = 70;
    static constexpr double kMaxBadgeSlot = 160;

    // The bar's track and fill at the current width.
    QRectF trackRect() const;
    double fillWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ExtensionStats m_extension;
    qint64 m_totalSize;
    double m_badgeSlot;
};
