/*
 * Escapes the name for display and then doubles each ampersand, so "R&D" becomes "R&&D", which the
 * button draws as "R&D".
 */
#include "dashboard/BreadcrumbText.h"

#include "ui/DisplaySafe.h"

namespace BreadcrumbText {

QString buttonText(const QString& name)
{
    QString text = displaySafe(name);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

}  // namespace BreadcrumbText
