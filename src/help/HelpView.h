#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringView>
#include <QWidget>

#include <array>
#include <optional>

class HelpSectionButton;
class HelpText;
class QLabel;
class QScrollArea;

// The help window's content: on the left a sidebar 220 wide with the heading,
// the list of the seven sections and the product and version footer; a thin
// divider; on the right the selected section, scrolling. A click on a row of
// the list shows its section, the old one fading into the new in 0.2 s.
class HelpView : public QWidget
{
    Q_OBJECT

public:
    // The sections in the order of the sidebar.
    enum class HelpSection {
        gettingStarted,
        scanningFolders,
        understandingResults,
        folderTreemap,
        historyExport,
        shortcuts,
        tips,
    };

    static const std::array<HelpSection, 7>& allCases();
    // The section's title, which is also its identity ("History & Export").
    static QString rawValue(HelpSection section);
    static QString icon(HelpSection section);
    static QString colorName(HelpSection section);
    // The section whose title equals `text` exactly (case-sensitive), or none.
    static std::optional<HelpSection> sectionFromRawValue(QStringView text);

    // The section's items (title, introduction, cards) stacked 20 apart.
    static QWidget* sectionContent(HelpSection section);

    // "version (build)" of the running application, each "1.0" and "1" when
    // the build sets none.
    static QString appVersion();
    static QString versionText(const QString& version, const QString& build);

    explicit HelpView(QWidget* parent = nullptr);

    HelpSection selectedSection() const { return m_selected; }
    // What a click on the section's row does.
    void selectSection(HelpSection section);

    HelpSectionButton* sectionButton(HelpSection section) const;
    // The content on show in the detail area.
    QWidget* detailContent() const { return m_content; }
    QScrollArea* detailArea() const { return m_detail; }
    QScrollArea* sectionList() const { return m_list; }
    QWidget* sidebar() const { return m_sidebar; }
    QString versionLine() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildSidebar();
    void showContent(HelpSection section);
    void crossFade(const QPixmap& before, int ms);

    HelpSection m_selected = HelpSection::gettingStarted;
    QWidget* m_sidebar = nullptr;
    QScrollArea* m_list = nullptr;
    QScrollArea* m_detail = nullptr;
    QWidget* m_content = nullptr;
    HelpText* m_version = nullptr;
    QList<HelpSectionButton*> m_buttons;
    QPointer<QLabel> m_fade;
};

inline size_t qHash(HelpView::HelpSection section, size_t seed = 0) noexcept
{
    return qHash(HelpView::rawValue(section), seed);
}
