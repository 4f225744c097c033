#pragma once

#include "ui/SaveLocationPicker.h"

// The system's save dialog: one filter, a default suffix, a question before
// overwriting, starting in the home folder. It does not block the window.
class DialogSaveLocationPicker : public SaveLocationPicker
{
public:
    void pick(QWidget* window, const Request& request, Completion completion) override;
};
