#pragma once

#include <QString>
#include <QWidget>

class HelpBadge;
class HelpText;

// A keyboard-shortcut line: a badge of the modifiers and one of the key, 4
// apart, then the description in body and the secondary colour, 16 apart, at
// the leading edge of the whole width. It only describes the shortcut.
class KeyboardShortcutRow : public QWidget
{
    Q_OBJECT
public:
    KeyboardShortcutRow(const QString& shortcut, const QString& modifiers, const QString& description,
                        QWidget* parent = nullptr);

    QString shortcut() const { return m_shortcut; }
    QString modifiers() const { return m_modifiers; }
    QString description() const;
    HelpBadge* modifiersBadge() const { return m_modifiersBadge; }
    HelpBadge* shortcutBadge() const { return m_shortcutBadge; }

private:
    QString m_shortcut;
    QString m_modifiers;
    HelpBadge* m_modifiersBadge;
    HelpBadge* m_shortcutBadge;
    HelpText* m_description;
};
