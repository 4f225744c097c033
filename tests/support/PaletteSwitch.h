#pragma once

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

// Switches the application palette between the desktop's light one and a
// dark one while it lives, as a desktop theme switch does; the palette it
// found comes back when it goes.
class PaletteSwitch
{
public:
    PaletteSwitch() : m_saved(QApplication::palette()) {}
    ~PaletteSwitch() { QApplication::setPalette(m_saved); }
    PaletteSwitch(const PaletteSwitch&) = delete;
    PaletteSwitch& operator=(const PaletteSwitch&) = delete;

    void toDark()
    {
        QPalette p = m_saved;
        p.setColor(QPalette::Window, QColor(0x1E1E1E));
        p.setColor(QPalette::WindowText, QColor(0xF0F0F0));
        p.setColor(QPalette::Base, QColor(0x2A2A2A));
        p.setColor(QPalette::AlternateBase, QColor(0x323232));
        p.setColor(QPalette::Text, QColor(0xF0F0F0));
        p.setColor(QPalette::Button, QColor(0x3A3A3A));
        p.setColor(QPalette::ButtonText, QColor(0xF0F0F0));
        QApplication::setPalette(p);
        settle();
    }
    void toLight()
    {
        QApplication::setPalette(m_saved);
        settle();
    }

    // The share of a widget's pixels lighter (or darker) than a lightness.
    static double shareLighterThan(QWidget& w, int lightness) { return share(w, [&](int l) { return l > lightness; }); }
    static double shareDarkerThan(QWidget& w, int lightness) { return share(w, [&](int l) { return l < lightness; }); }

private:
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    template <typename F>
    static double share(QWidget& w, F test)
    {
        const QImage image = w.grab().toImage();
        qint64 hits = 0;
        const qint64 total = qint64(image.width()) * image.height();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                hits += test(image.pixelColor(x, y).lightness()) ? 1 : 0;
        return total > 0 ? double(hits) / double(total) : 0;
    }

    QPalette m_saved;
};
