#pragma once

#include "app/FolderPicker.h"
#include "ui/FileActions.h"
#include "ui/SaveLocationPicker.h"

// Stand-ins for what a snapshot must never do: open a picker or a save
// dialog, or hand a file to the desktop.
class IdlePicker : public FolderPicker
{
public:
    void open(QWidget*, Completion) override {}
};

class NoFileActions : public FileActions
{
public:
    void reveal(const QString&, Answered) override {}
    void open(const QString&, Answered) override {}
    void copyPath(const QString&) override {}
};

class NoSaveLocation : public SaveLocationPicker
{
public:
    void pick(QWidget*, const Request&, Completion) override {}
};
