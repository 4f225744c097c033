/*
 * Swaps the application palette for a dark one derived from it and restores the old one on
 * destruction; m_saved must be filled first, because the constructor body derives the dark palette
 * from it.
 */
#include "DarkAppearance.h"

#include <QApplication>

DarkAppearance::DarkAppearance() : m_saved(QApplication::palette()) { QApplication::setPalette(palette(m_saved)); }

DarkAppearance::~DarkAppearance() { QApplication::setPalette(m_saved); }

QPalette DarkAppearance::palette(const QPalette& base)
{
    QPalette p = base;
    p.setColor(QPalette::Window, QColor(0x1E1E1E));
    p.setColor(QPalette::WindowText, QColor(0xF0F0F0));
    p.setColor(QPalette::Base, QColor(0x2A2A2A));
    p.setColor(QPalette::Text, QColor(0xF0F0F0));
    p.setColor(QPalette::Button, QColor(0x3A3A3A));
    p.setColor(QPalette::ButtonText, QColor(0xF0F0F0));
    return p;
}
