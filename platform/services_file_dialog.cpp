#include "platform/services_file_dialog.h"

#include <QFileDialog>
#include <deque>

#include "platform/forms_form.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"

namespace platform {

namespace {

std::deque<TScriptedFileAnswer>& Scripted() {
    static std::deque<TScriptedFileAnswer> q;
    return q;
}

TFileDialog& Last() {
    static TFileDialog d;
    return d;
}

}  // namespace

std::vector<std::string> FileDialogNameFilters(const std::string& filterSjis) {
    std::vector<std::string> out;
    const QStringList parts = ToQString(filterSjis).split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // The toolkit reads the patterns from the last parentheses, so a description may hold its own.
        out.push_back(
            (parts[i] + QStringLiteral(" (") + patterns.trimmed() + QLatin1Char(')')).toUtf8().toStdString());
    }
    return out;
}

void PushScriptedFileAnswer(const TScriptedFileAnswer& answer) {
    Scripted().push_back(answer);
}
const TFileDialog& LastFileDialog() {
    return Last();
}

bool TFileDialog::Execute(TForm* owner) {
    Last() = *this;
    files.clear();
    if (!Scripted().empty()) {
        TScriptedFileAnswer a = Scripted().front();
        Scripted().pop_front();
        if (!a.ok) return false;
        files = a.files;
        fileName = files.empty() ? std::string() : files.front();
        filterIndex = a.filterIndex;
        return true;
    }
    QFileDialog dialog(owner ? owner->WindowWidget() : nullptr, ToQString(title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save          ? QFileDialog::AnyFile
                       : multiSelect ? QFileDialog::ExistingFiles
                                     : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : FileDialogNameFilters(filter)) filters << QString::fromUtf8(f.c_str());
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
    }
    // A name typed without extension takes the extension of the chosen type, as the platform's own
    // dialogs do; a type of several or open patterns leaves it to the default extension.
    const QString fallback = ToQString(defaultExt);
    auto suffixFor = [&fallback](const QString& nameFilter) {
        const qsizetype open = nameFilter.lastIndexOf(QLatin1Char('('));
        const qsizetype close = nameFilter.lastIndexOf(QLatin1Char(')'));
        if (open < 0 || close < open) return fallback;
        const QStringList patterns =
            nameFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (patterns.isEmpty() || !patterns.front().startsWith(QLatin1String("*."))) return fallback;
        const QString ext = patterns.front().mid(2);
        return ext.contains(QLatin1Char('*')) || ext.contains(QLatin1Char('?')) ? fallback : ext;
    };
    if (save) {
        dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &suffixFor](const QString& f) { dialog.setDefaultSuffix(suffixFor(f)); });
    } else if (!defaultExt.empty()) {
        dialog.setDefaultSuffix(fallback);
    }
    if (!initialDir.empty()) dialog.setDirectory(ToQString(initialDir));
    if (!fileName.empty()) dialog.selectFile(ToQString(fileName));
    if (dialog.exec() != QDialog::Accepted) return false;
    for (const QString& f : dialog.selectedFiles()) {
        std::string sjis;
        if (!FromQStringExact(f, sjis)) {
            ShowMessageBoxCode(
                owner, "",
                FromQString(f) + "\ncannot be used: its name has characters the program cannot use.", 2, 0);
            files.clear();
            return false;
        }
        files.push_back(sjis);
    }
    if (files.empty()) return false;
    fileName = files.front();
    filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (filterIndex < 1) filterIndex = 1;
    return true;
}

}  // namespace platform
