// The two dialogs of an acquisition: the source chooser and the scan settings.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "platform/scanner.h"

namespace platform {

namespace {

// Trimming drops the lone space left when the vendor or the model is empty: an empty vendor with
// model "X1" and name "n" gives "X1 (n)". The device name stays in the text so that two devices of
// the same model can be told apart.
QString SourceText(const ScanSource& s) {
    QString text = ToQString(s.vendor) + QLatin1Char(' ') + ToQString(s.model);
    return text.trimmed() + QStringLiteral(" (") + ToQString(s.name) + QLatin1Char(')');
}

// Each dialog lives on the stack for one call and owns its child widgets, so they go with it on
// return. When a method answers false, the caller's index or settings are left as they came.
class QtScanDialogs : public ScanDialogs {
public:
    bool ChooseSource(const std::vector<ScanSource>& sources, int& index) override {
        // Widgets need a QApplication; without one the answer is the same as a cancelled dialog.
        if (QApplication::instance() == nullptr) return false;
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(QStringLiteral("Select Source"));
        dialog.setWindowModality(Qt::ApplicationModal);
        QVBoxLayout* layout = new QVBoxLayout(&dialog);
        QListWidget* list = new QListWidget(&dialog);
        for (const ScanSource& s : sources) list->addItem(SourceText(s));
        // The incoming index is only a wish: with three sources, 3 or -1 falls back to row 0.
        list->setCurrentRow(index >= 0 && size_t(index) < sources.size() ? index : 0);
        layout->addWidget(list);
        QDialogButtonBox* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Select"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        layout->addWidget(buttons);
        // The current row is -1 when nothing is selected, so an accepted dialog without a row
        // counts as cancelled and index never receives -1.
        if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return false;
        index = list->currentRow();
        return true;
    }

    bool AskSettings(const ScanSource& source, ScanSettings& settings) override {
        if (QApplication::instance() == nullptr) return false;
        QDialog dialog(QApplication::activeWindow());
        dialog.setWindowTitle(SourceText(source));
        dialog.setWindowModality(Qt::ApplicationModal);
        QFormLayout* layout = new QFormLayout(&dialog);
        QComboBox* mode = new QComboBox(&dialog);
        // The items must stand in the order of ScanColorMode (Lineart 0, Gray 1, Color 2): the
        // mode is cast to a position here and cast back from it after the dialog.
        mode->addItems({QStringLiteral("Lineart"), QStringLiteral("Gray"), QStringLiteral("Color")});
        mode->setCurrentIndex(int(settings.mode));
        layout->addRow(QStringLiteral("Mode"), mode);
        QSpinBox* resolution = new QSpinBox(&dialog);
        // The range has to be set before the value: a spin box clamps to its range, and the
        // default upper end of 99 would turn 300 into 99.
        resolution->setRange(25, 4800);
        resolution->setSuffix(QStringLiteral(" dpi"));
        resolution->setValue(settings.resolution);
        layout->addRow(QStringLiteral("Resolution"), resolution);
        QDialogButtonBox* buttons =
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Scan"));
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addRow(buttons);
        if (dialog.exec() != QDialog::Accepted) return false;
        settings.mode = ScanColorMode(mode->currentIndex());
        settings.resolution = resolution->value();
        return true;
    }
};

}  // namespace

std::unique_ptr<ScanDialogs> CreateQtScanDialogs() {
    return std::make_unique<QtScanDialogs>();
}

}  // namespace platform
