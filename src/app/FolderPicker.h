#pragma once

#include "model/Error.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The system folder picker behind an interface, so that tests can answer in
// its place. It picks folders only, one at a time.
class FolderPicker
{
public:
    // What the picker reports when it closes: the chosen folders (none when
    // the user cancelled), or the error it failed with.
    struct Outcome {
        std::vector<QUrl> urls;
        std::optional<Error> error;
    };
    using Completion = std::function<void(Outcome)>;

    virtual ~FolderPicker() = default;

    // Opens the picker over `window` without blocking; `completion` runs once,
    // on the GUI thread, when it closes.
    virtual void open(QWidget* window, Completion completion) = 0;
};
