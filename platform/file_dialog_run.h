// The run of the toolkit's file dialog that the plain dialog and the open dialog with the program's
// own area share (platform/ only).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace platform {

class TForm;
struct TFileDialog;

namespace detail {

struct TFileDialogExtras {
    // Shown below the dialog's own controls, at least its size, while the dialog runs; taken out again
    // before the dialog goes, so its owner keeps it.
    QWidget* area = nullptr;
    // Once, when the dialog is first shown.
    std::function<void()> shown;
    // Whenever the list's selection or current entry changes: the chosen file or folder, absolute, or
    // empty when nothing is chosen.
    std::function<void(const QString& path)> chosen;
};

// Takes a scripted answer when one waits; otherwise shows the dialog modally. Sets the dialog's
// results as TFileDialog::Execute describes.
bool RunFileDialog(TFileDialog& dialog, TForm* owner, const TFileDialogExtras* extras);

}  // namespace detail
}  // namespace platform
