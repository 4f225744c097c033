#pragma once

#include <QStringList>

class QWidget;

// The layout faults of a shown widget tree: a visible child that lies outside
// its parent, over a sibling placed by the same layout, or that its layout
// gives less room than it asks for at least (its parts then run over one
// another or past its edge). Each fault is one line naming the widgets and
// their geometry. A few overlaps are deliberate and pass; LayoutCheck.cpp
// lists them with their reasons.
namespace LayoutCheck {

QStringList faults(const QWidget& root);

}  // namespace LayoutCheck
