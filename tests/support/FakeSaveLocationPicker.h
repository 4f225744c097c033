#pragma once

#include "ui/SaveLocationPicker.h"

#include <vector>

// A save dialog that remembers what it was asked and answers when the test says.
class FakeSaveLocationPicker : public SaveLocationPicker
{
public:
    void pick(QWidget*, const Request& request, Completion completion) override
    {
        requests.push_back(request);
        pending = std::move(completion);
    }
    // Closes the dialog with a path, or cancelled when none.
    void answer(std::optional<QString> path)
    {
        Completion c = std::move(pending);
        pending = {};
        if (c)
            c(std::move(path));
    }

    std::vector<Request> requests;
    Completion pending;
};
