// The compression chooser shown before a recording starts: the formats this program's AVI writer
// can produce.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/avi_file.h"

namespace platform {

// Returns false both when there is no application object and when the user cancels; in either case
// options is left as it was, since it is written only after acceptance.
bool ShowAviOptionsDialog(AviCompressOptions& options) {
    if (QApplication::instance() == nullptr) return false;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Video Compression"));
    dialog.setWindowModality(Qt::ApplicationModal);
    QVBoxLayout* layout = new QVBoxLayout(&dialog);
    QListWidget* list = new QListWidget(&dialog);
    list->addItem(QStringLiteral("Uncompressed (DIB)"));
    list->addItem(QStringLiteral("Motion JPEG"));
    // A handler other than kHandlerMjpg preselects row 0, so accepting without touching the list
    // then stores kHandlerDib, whatever value was there before.
    list->setCurrentRow(options.handler == kHandlerMjpg ? 1 : 0);
    layout->addWidget(list);
    QDialogButtonBox* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The row number is the only link to the format, so the order of the addItem calls must match
    // this test: row 1 is Motion JPEG, anything else is uncompressed.
    options.handler = list->currentRow() == 1 ? kHandlerMjpg : kHandlerDib;
    return true;
}

}  // namespace platform
