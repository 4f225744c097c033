#include "app/DialogFolderPicker.h"

#include <QFileDialog>

void DialogFolderPicker::open(QWidget* window, Completion completion)
{
    auto* dialog = new QFileDialog(window, QStringLiteral("Select Folder"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setWindowModality(Qt::WindowModal);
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
