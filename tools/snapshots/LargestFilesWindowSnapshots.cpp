// The main window's dashboard scrolled to the largest-files table, at the
// narrowest window (790 by 550) and at a large one, light and dark, without
// a selection and with two rows selected: the header keeps the reveal
// button's room, so the table stands at the same place in both.
#include "DarkAppearance.h"
#include "Fixtures.h"
#include "IdleServices.h"
#include "SnapshotRegistry.h"

#include "app/ContentView.h"
#include "dashboard/DashboardView.h"
#include "dashboard/LargestFilesSection.h"
#include "services/PersistenceService.h"
#include "state/AppState.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QScrollArea>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <optional>

namespace {

// Hosts the whole content view on an application state of its own, with a temporary history folder
// and a picker that does nothing, and shows the fixture result on the dashboard. The registration
// at the end builds one such window for each combination of size, appearance and selection, then
// calls showTable on it to scroll and select. The view refers to the state and the state to the
// store, so they are created and torn down in opposite orders.
class LargestFilesWindow : public QWidget
{
public:
    explicit LargestFilesWindow(bool dark)
    {
        // Comes before any child widget is made, so the view is built with the dark appearance
        // already in force.
        if (dark)
            m_dark.emplace();
        m_store = std::make_unique<PersistenceService>(m_dir.path() + QStringLiteral("/history"));
        m_state = std::make_unique<AppState>(AppState::Dependencies{{}, m_store.get()});
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new ContentView(*m_state, std::make_unique<IdlePicker>(), this);
        layout->addWidget(m_view);
        m_state->setCurrentResult(fixtures::result());
        m_state->setCurrentView(AppView::dashboard);
    }
    ~LargestFilesWindow() override
    {
        // Left to QWidget, the view would be deleted only after the members, and so would outlive
        // the state it refers to.
        delete m_view;
        m_state.reset();
    }

    // Scrolls the table into view; with `select`, selects two rows.
    void showTable(bool select)
    {
        auto* dashboard = findChild<DashboardView*>();
        auto* scroll = dashboard->findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
        LargestFilesSection* section = dashboard->largestFiles();
        // Lets pending layout work finish first, as the scroll distance is worked out from the
        // section's current geometry.
        QCoreApplication::processEvents();
        scroll->ensureWidgetVisible(section, 0, 0);
        // Rows count from 0, so these are the second and the fourth. Select adds to the selection
        // without clearing it, which keeps row 1 when row 3 follows.
        if (select) {
            QTableView* table = section->table();
            for (int row : {1, 3})
                table->selectionModel()->select(table->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        QCoreApplication::processEvents();
    }

private:
    // Members are destroyed in reverse order, so the dark appearance outlasts the state and the
    // store.
    std::optional<DarkAppearance> m_dark;
    QTemporaryDir m_dir;
    std::unique_ptr<PersistenceService> m_store;
    std::unique_ptr<AppState> m_state;
    ContentView* m_view = nullptr;
};

struct Registration {
    Registration()
    {
        const std::pair<const char*, QSize> sizes[] = {{"790x550", QSize(790, 550)}, {"1600x1000", QSize(1600, 1000)}};
        for (const auto& [sizeName, size] : sizes) {
            for (const bool dark : {false, true}) {
                for (const bool select : {false, true}) {
                    // The selected and dark suffixes can both appear, as in
                    // "window-largest-files-790x550-selected-dark.png", which keeps the eight
                    // names distinct.
                    const QString name = QStringLiteral("window-largest-files-%1%2%3.png")
                                             .arg(QString::fromLatin1(sizeName),
                                                  select ? QStringLiteral("-selected") : QString(),
                                                  dark ? QStringLiteral("-dark") : QString());
                    // The flags are captured by value because the lambdas run after these loops
                    // have ended.
                    SnapshotRegistry::all().push_back({name, size,
                                                       [dark] { return std::make_unique<LargestFilesWindow>(dark); },
                                                       [select](QWidget& w) {
                                                           static_cast<LargestFilesWindow&>(w).showTable(select);
                                                       }});
                }
            }
        }
    }
} registration;

}  // namespace
