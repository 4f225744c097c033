#pragma once

#include "app/FolderPicker.h"

class QFileDialog;

// The folder picker of the application: a window-modal directory dialog that
// opens in the home folder.
class DialogFolderPicker : public FolderPicker
{
public:
    void open(QWidget* window, Completion completion) override;

    // The dialog `open` shows, not yet shown; it deletes itself when closed.
    static QFileDialog* createDialog(QWidget* window);
};
