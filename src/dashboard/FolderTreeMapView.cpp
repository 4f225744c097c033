#include "dashboard/FolderTreeMapView.h"

#include "dashboard/CardHeader.h"
#include "model/Formatting.h"
#include "ui/DisplaySafe.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

FolderTreeMapView::FolderTreeMapView(std::shared_ptr<const FolderInfo> rootFolder, QWidget* parent)
    : CardFrame(parent), m_root(rootFolder ? std::move(rootFolder) : std::make_shared<const FolderInfo>()),
      m_rootLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("folderTreeMap"));
    setMinimumSize(400, 400);
    contentLayout()->setSpacing(12);
    auto* header = new CardHeader(Symbols::name("square.grid.2x2.fill"), Theme::color(QStringLiteral("orange")),
                                  QStringLiteral("Folder Treemap"), this);
    contentLayout()->addWidget(header);
    m_rootLabel->setTextFormat(Qt::PlainText);
    m_rootLabel->setWordWrap(true);
    Theme::style(m_rootLabel, Theme::TextStyle::subheadline, Theme::Emphasis::secondary);
    m_rootLabel->setText(rootText());
    contentLayout()->addWidget(m_rootLabel);
    contentLayout()->addStretch(1);
}

QString FolderTreeMapView::rootText() const
{
    return displaySafe(m_root->name) + QStringLiteral(" — ") + formatByteCount(m_root->totalSize);
}
