/*
 * Builds one line of widgets from a shortcut, its modifiers and a description, with one layout
 * nested in another so that the badges stand closer together than the text does.
 */
#include "help/KeyboardShortcutRow.h"

#include "help/HelpBadge.h"
#include "help/HelpText.h"

#include <QHBoxLayout>

namespace {

// The system font at 12 pixels (at 96 dots per inch), medium, rounded.
QFont keyFont() { return Theme::systemFont(12 * 0.75, QFont::Medium, Theme::Design::rounded); }

} // namespace

// The badges and the text start without a parent; once their layouts belong to this row, Qt makes
// them its children and deletes them with it.
KeyboardShortcutRow::KeyboardShortcutRow(const QString& shortcut, const QString& modifiers,
                                         const QString& description, QWidget* parent)
    : QWidget(parent),
      m_shortcut(shortcut),
      m_modifiers(modifiers),
      m_modifiersBadge(new HelpBadge(modifiers, keyFont(), QStringLiteral("secondary"), 0.2)),
      m_shortcutBadge(new HelpBadge(shortcut, keyFont(), QStringLiteral("secondary"), 0.2)),
      m_description(new HelpText(description, Theme::TextStyle::body))
{
    m_description->setEmphasis(Theme::Emphasis::secondary);
    auto* keys = new QHBoxLayout;
    keys->setContentsMargins(0, 0, 0, 0);
    keys->setSpacing(4);
    keys->addWidget(m_modifiersBadge, 0, Qt::AlignVCenter);
    keys->addWidget(m_shortcutBadge, 0, Qt::AlignVCenter);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addLayout(keys);
    layout->addWidget(m_description, 0, Qt::AlignVCenter);
    layout->addStretch(1);
}

// Read back from the label, which holds the only copy kept here.
QString KeyboardShortcutRow::description() const { return m_description->text(); }
