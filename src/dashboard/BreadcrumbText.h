#pragma once

#include <QString>

// The text of a breadcrumb button for a folder name: control characters shown
// as escapes, and "&" doubled so that it shows as written and makes no shortcut.
namespace BreadcrumbText {
QString buttonText(const QString& name);
}
