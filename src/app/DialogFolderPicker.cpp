/*
 * Shows a folder dialog without blocking and, when it finishes, passes the chosen URLs to the
 * caller's completion, after which the dialog deletes itself.
 */
#include "app/DialogFolderPicker.h"

#include <QDir>
#include <QFileDialog>

QFileDialog* DialogFolderPicker::createDialog(QWidget* window)
{
    auto* dialog = new QFileDialog(window, QStringLiteral("Select Folder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
    // Always the home folder, never the program's working directory.
    dialog->setDirectory(QDir::homePath());
    return dialog;
}

void DialogFolderPicker::open(QWidget* window, Completion completion)
{
    QFileDialog* dialog = createDialog(window);
    // The dialog is also the context object, so the connection and the captured completion go with
    // it. Cancelling still calls the completion, with urls empty and error unset.
    QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, completion = std::move(completion)](int code) {
        Outcome outcome;
        if (code == QDialog::Accepted) {
            const QList<QUrl> urls = dialog->selectedUrls();
            outcome.urls.assign(urls.begin(), urls.end());
        }
        completion(std::move(outcome));
    });
    dialog->open();
}
