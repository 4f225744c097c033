/*
 * Shows a save dialog without blocking and passes the chosen path, or nothing on cancel, to the
 * completion. The dialog lives on the heap and deletes itself on closing, since pick returns while
 * it is still open.
 */
#include "ui/DialogSaveLocationPicker.h"

#include <QDir>
#include <QFileDialog>

void DialogSaveLocationPicker::pick(QWidget* window, const Request& request, Completion completion)
{
    auto* dialog = new QFileDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(request.filter);
    dialog->setDefaultSuffix(request.defaultSuffix);
    dialog->setDirectory(QDir::homePath());
    dialog->selectFile(request.proposedName);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
    // Both connections below hold their own copy of finish, so the flag is shared between them to
    // let the completion run at most once.
    auto done = std::make_shared<bool>(false);
    auto finish = [completion = std::move(completion), done](std::optional<QString> path) {
        if (*done)
            return;
        *done = true;
        completion(std::move(path));
    };
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [finish](const QString& path) { finish(path); });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [finish] { finish(std::nullopt); });
    dialog->open();
}
