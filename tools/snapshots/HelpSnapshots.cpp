// The help window's content: every section at the window's default size and
// one section in a narrow window, light and dark.
#include "DarkAppearance.h"
#include "SnapshotRegistry.h"

#include "help/HelpView.h"

#include <QVBoxLayout>

#include <optional>

namespace {

// The help view on the chosen section; a dark scene holds the dark palette
// for as long as it lives.
class HelpScene : public QWidget
{
public:
    HelpScene(HelpView::HelpSection section, bool dark)
    {
        if (dark)
            m_dark.emplace();
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new HelpView(this);
        m_view->selectSection(section);
        layout->addWidget(m_view);
    }
    ~HelpScene() override { delete m_view; }

private:
    std::optional<DarkAppearance> m_dark;
    HelpView* m_view = nullptr;
};

QString fileStem(HelpView::HelpSection section)
{
    using S = HelpView::HelpSection;
    switch (section) {
    case S::gettingStarted: return QStringLiteral("getting-started");
    case S::scanningFolders: return QStringLiteral("scanning-folders");
    case S::understandingResults: return QStringLiteral("understanding-results");
    case S::folderTreemap: return QStringLiteral("folder-treemap");
    case S::historyExport: return QStringLiteral("history-export");
    case S::shortcuts: return QStringLiteral("keyboard-shortcuts");
    case S::tips: return QStringLiteral("tips");
    }
    return {};
}

struct Registration {
    Registration()
    {
        const QSize standard(850, 650);
        auto& all = SnapshotRegistry::all();
        for (HelpView::HelpSection section : HelpView::allCases()) {
            for (bool dark : {false, true}) {
                const QString name = QStringLiteral("help-") + fileStem(section) +
                                     (dark ? QStringLiteral("-dark.png") : QStringLiteral(".png"));
                all.push_back({name, standard, [section, dark] { return std::make_unique<HelpScene>(section, dark); },
                               {}});
            }
        }
        // Narrow and tall enough to show every card: the long tips wrap.
        const QSize narrow(560, 1300);
        for (bool dark : {false, true}) {
            all.push_back({dark ? QStringLiteral("help-tips-narrow-dark.png") : QStringLiteral("help-tips-narrow.png"),
                           narrow, [dark] { return std::make_unique<HelpScene>(HelpView::HelpSection::tips, dark); },
                           {}});
        }
    }
} registration;

}  // namespace
