#pragma once

#include <QString>
#include <QWidget>

class QToolButton;
class SymbolLabel;

// One entry of the folder treemap's breadcrumb: a chevron and the folder's
// name as a plain button, blue and enabled except for the last entry, which
// is shown in the primary colour and cannot be chosen.
class BreadcrumbPathItem : public QWidget
{
    Q_OBJECT
public:
    explicit BreadcrumbPathItem(QWidget* parent = nullptr);

    // Shows `name`; the entry can be reused for another folder at any time.
    void set(const QString& name, bool isLast);
    QString name() const { return m_name; }
    bool isLast() const { return m_isLast; }
    QToolButton* button() const { return m_button; }

signals:
    void tapped();

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();
    void applyFonts();

    QString m_name;
    bool m_isLast = false;
    SymbolLabel* m_chevron;
    QToolButton* m_button;
};
