/*
 * Shows an open or save dialog for a TFileDialog and writes the user's choice back into it.
 * RunFileDialog records the request, then either takes the next scripted answer or builds a
 * QFileDialog, runs it through RunWithExtras and converts the chosen paths to Shift-JIS. Extras,
 * when given, add a widget to the dialog and are told when it is shown and what is selected. A
 * single path that cannot be converted rejects the whole choice.
 */
#include "platform/services_file_dialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <algorithm>
#include <deque>
#include <functional>
#include <vector>

#include "platform/file_dialog_run.h"
#include "platform/forms_form.h"
#include "platform/qt_text.h"
#include "platform/services_message_box.h"

namespace platform {

namespace {

std::deque<TScriptedFileAnswer>& ScriptedFileAnswers() {
    static std::deque<TScriptedFileAnswer> q;
    return q;
}

// Holds the request as it stood on entry, not the outcome, because RunFileDialog copies it before
// changing anything.
TFileDialog& Last() {
    static TFileDialog d;
    return d;
}

// The file or folder the user has chosen in the list: the current entry when it is selected, else the
// first selected one (a name typed into the name field selects its entry without making it current).
QString ChosenPath(QItemSelectionModel* selection) {
    if (!selection) return QString();
    QModelIndex chosen = selection->currentIndex();
    if (!chosen.isValid() || !selection->isRowSelected(chosen.row(), chosen.parent())) {
        const QModelIndexList rows = selection->selectedRows();
        chosen = rows.isEmpty() ? QModelIndex() : rows.front();
    }
    // An empty string means nothing is selected, so the listener also learns when a selection is
    // cleared.
    return chosen.isValid() ? chosen.data(QFileSystemModel::FilePathRole).toString() : QString();
}

// Tells the extras once the dialog is first shown.
class ShownWatcher : public QObject {
public:
    explicit ShownWatcher(std::function<void()> shown) : shown_(std::move(shown)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && shown_) {
            // The callback is taken out before it runs, so a later Show event, even one raised
            // during the call, finds shown_ empty.
            std::function<void()> once = std::move(shown_);
            shown_ = nullptr;
            once();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> shown_;
};

// Runs the dialog modally with the extras attached; true when the user confirmed.
bool RunWithExtras(QFileDialog& dialog, const detail::TFileDialogExtras* extras) {
    if (!extras) return dialog.exec() == QDialog::Accepted;
    QWidget* area = extras->area;
    if (area) {
        // The present size becomes the minimum and the height is fixed, so the layout can widen
        // the area but neither squeeze it nor stretch it downwards.
        area->setMinimumSize(area->size());
        area->setFixedHeight(area->height());
        // In a grid the area becomes a new last row across all columns.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(area, grid->rowCount(), 0, 1, grid->columnCount());
        else if (dialog.layout())
            dialog.layout()->addWidget(area);
        area->show();
    }
    std::vector<QMetaObject::Connection> links;
    // Finds the list inside Qt's own dialog by object name, which depends on the
    // DontUseNativeDialog option set in RunFileDialog. If there is no such list, selection stays
    // null and no choice is reported.
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    QItemSelectionModel* selection = list ? list->selectionModel() : nullptr;
    if (extras->chosen && selection) {
        auto report = [selection, extras] { extras->chosen(ChosenPath(selection)); };
        // Either the selection or the current entry can change without the other, so both are
        // watched; the same path may therefore be reported twice in a row.
        links.push_back(QObject::connect(selection, &QItemSelectionModel::selectionChanged, &dialog, report));
        links.push_back(QObject::connect(selection, &QItemSelectionModel::currentChanged, &dialog, report));
    }
    ShownWatcher watcher(extras->shown);
    dialog.installEventFilter(&watcher);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    dialog.removeEventFilter(&watcher);
    // The dialog clears its list as it goes; nothing of that reaches the program.
    for (const QMetaObject::Connection& link : links) QObject::disconnect(link);
    // The layout made the area a child of the dialog. Without this release the dialog would delete
    // it on destruction while extras still points to it.
    if (area) {
        area->hide();
        area->setParent(nullptr);
    }
    return confirmed;
}

}  // namespace

std::vector<std::string> FileDialogNameFilters(const std::string& filterSjis) {
    std::vector<std::string> out;
    const QStringList parts = ToQString(filterSjis).split(QLatin1Char('|'));
    // Parts come in pairs of description and patterns: "Text|*.txt;*.log|All|*.*" gives "Text
    // (*.txt *.log)" and "All (*.*)". A last part without a partner is dropped.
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
    ScriptedFileAnswers().push_back(answer);
}
const TFileDialog& LastFileDialog() {
    return Last();
}

bool TFileDialog::Execute(TForm* owner) {
    return detail::RunFileDialog(*this, owner, nullptr);
}

namespace detail {

bool RunFileDialog(TFileDialog& d, TForm* owner, const TFileDialogExtras* extras) {
    Last() = d;
    // Cleared at the start so that a cancelled dialog leaves no files, while fileName and
    // filterIndex keep their values.
    d.files.clear();
    if (!ScriptedFileAnswers().empty()) {
        TScriptedFileAnswer a = ScriptedFileAnswers().front();
        ScriptedFileAnswers().pop_front();
        if (!a.ok) return false;
        d.files = a.files;
        d.fileName = d.files.empty() ? std::string() : d.files.front();
        d.filterIndex = a.filterIndex;
        return true;
    }
    const bool save = d.save;
    const int filterIndex = d.filterIndex;
    QFileDialog dialog(owner ? owner->WindowWidget() : nullptr, ToQString(d.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save            ? QFileDialog::AnyFile
                       : d.multiSelect ? QFileDialog::ExistingFiles
                                     : QFileDialog::ExistingFile);
    QStringList filters;
    for (const std::string& f : FileDialogNameFilters(d.filter)) filters << QString::fromUtf8(f.c_str());
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1; a value out of range leaves the dialog's own initial type.
        if (filterIndex >= 1 && filterIndex <= filters.size())
            dialog.selectNameFilter(filters[filterIndex - 1]);
    }
    // A name typed without extension takes the extension of the chosen type, as the platform's own
    // dialogs do; a type of several or open patterns leaves it to the default extension.
    const QString fallback = ToQString(d.defaultExt);
    // "Images (*.jpg *.png)" gives jpg, the first pattern's extension. "All (*.*)" leaves "*"
    // after the "*." and so gives the fallback.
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
        // The suffix set above fits only the type selected at the start, so it is worked out again
        // whenever the user picks another type.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, &suffixFor](const QString& f) { dialog.setDefaultSuffix(suffixFor(f)); });
    } else if (!d.defaultExt.empty()) {
        dialog.setDefaultSuffix(fallback);
    }
    // The folder is set before the name, so a fileName holding a full path can still take the
    // dialog to its own folder.
    if (!d.initialDir.empty()) dialog.setDirectory(ToQString(d.initialDir));
    if (!d.fileName.empty()) dialog.selectFile(ToQString(d.fileName));
    if (!RunWithExtras(dialog, extras)) return false;
    std::vector<std::string>& files = d.files;
    for (const QString& f : dialog.selectedFiles()) {
        std::string sjis;
        if (!FromQStringExact(f, sjis)) {
            ShowMessageBoxCode(
                owner, "",
                FromQString(f) + "\ncannot be used: its name has characters the program cannot use.", 2, 0);
            // Names converted before the failing one are dropped too, so the caller does not see
            // part of a choice.
            files.clear();
            return false;
        }
        files.push_back(sjis);
    }
    if (files.empty()) return false;
    d.fileName = files.front();
    // The list position counts from 0, so the second type gives 2. A type not in the list gives -1
    // + 1 = 0, which is raised to 1.
    d.filterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
    return true;
}

}  // namespace detail

}  // namespace platform
