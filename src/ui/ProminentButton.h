#pragma once

#include <QPushButton>
#include <QString>

// A push button drawn bordered and prominent: a rounded fill of the accent
// colour (or another named colour) with its text in white, darker while
// pressed. It stays a push button, so a dialog's default button and the
// Return key keep working. The fill is read when painting, so it follows a
// switch between light and dark.
class ProminentButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ProminentButton(const QString& text, QWidget* parent = nullptr);

    // The fill's named colour ("orange"); empty gives the accent colour.
    void setTintName(const QString& name);
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_tintName;
};
