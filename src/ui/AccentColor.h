#pragma once

#include "ui/Theme.h"

#include <QColor>

// The application's accent colour: the drop highlights and the drop overlay.
inline QColor accentColor() { return Theme::color(QStringLiteral("blue")); }

// The ultra-thin material: the regular material, more see-through.
inline QColor ultraThinMaterial() { return Theme::withAlpha(Theme::regularMaterial(), 0.72); }
