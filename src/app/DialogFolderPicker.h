#pragma once

#include "app/FolderPicker.h"

// The folder picker of the application: a window-modal directory dialog.
class DialogFolderPicker : public FolderPicker
{
public:
    void open(QWidget* window, Completion completion) override;
};
