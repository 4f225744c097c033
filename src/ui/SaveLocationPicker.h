#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The save dialog behind an interface, so that tests answer in its place.
class SaveLocationPicker
{
public:
    struct Request {
        QString proposedName;   // "analysis_Projects.json"
        QString filter;         // the one file type offered, "JSON (*.json)"
        QString defaultSuffix;  // "json"
    };
    // The chosen path, or none when the user cancelled.
    using Completion = std::function<void(std::optional<QString>)>;

    virtual ~SaveLocationPicker() = default;
    // Opens the dialog over `window` without blocking; `completion` runs once,
    // on the GUI thread, when it closes.
    virtual void pick(QWidget* window, const Request& request, Completion completion) = 0;
};
