/*
 * Shows a grid of texts in the toolkit's table, which holds the cells, counts and sizes; only the
 * numbers of fixed columns and rows are kept here. The toolkit's headers are hidden, and fixed
 * cells are ordinary ones that SetCell gives a button background. Set the fixed counts before
 * filling the grid, because changing them does not recolour cells already written.
 */
#include "platform/forms_string_grid.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

namespace {
QTableWidget* Table(QWidget* w) {
    return static_cast<QTableWidget*>(w);
}
}  // namespace

TStringGrid::TStringGrid(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::Host<QTableWidget>(this, 5, 5);
    w->scrollsWithWheel = true;
    w->horizontalHeader()->hide();
    w->verticalHeader()->hide();
    w->setEditTriggers(QAbstractItemView::NoEditTriggers);
    w->resize(320, 120);
    AttachWidget(w);
    SetDefaultRowHeight(24);
}

int TStringGrid::ColCount() const {
    return Table(widget_)->columnCount();
}
int TStringGrid::RowCount() const {
    return Table(widget_)->rowCount();
}
void TStringGrid::SetColCount(int n) {
    // The grid keeps at least one column, so 0 becomes 1. Lowering the count discards the cells
    // beyond it.
    Table(widget_)->setColumnCount(n > 0 ? n : 1);
}
void TStringGrid::SetRowCount(int n) {
    Table(widget_)->setRowCount(n > 0 ? n : 1);
}
void TStringGrid::SetFixedCols(int n) {
    fixedCols_ = n;
}
void TStringGrid::SetFixedRows(int n) {
    fixedRows_ = n;
}
void TStringGrid::SetDefaultRowHeight(int h) {
    Table(widget_)->verticalHeader()->setDefaultSectionSize(h);
}
void TStringGrid::SetColWidth(int col, int width) {
    Table(widget_)->setColumnWidth(col, width);
}
int TStringGrid::ColWidth(int col) const {
    return Table(widget_)->columnWidth(col);
}

std::string TStringGrid::Cell(int col, int row) const {
    // The table takes the row first. It returns null for a cell never written or out of range,
    // which reads as empty text.
    QTableWidgetItem* item = Table(widget_)->item(row, col);
    return item ? FromQString(item->text()) : std::string();
}

void TStringGrid::SetCell(int col, int row, const std::string& text) {
    QTableWidget* t = Table(widget_);
    if (col < 0 || row < 0 || col >= t->columnCount() || row >= t->rowCount()) return;
    auto* item = new QTableWidgetItem(ToQString(text));
    // Fixed cells look like headers.
    if (col < fixedCols_ || row < fixedRows_) item->setBackground(t->palette().brush(QPalette::Button));
    // The table takes ownership of the item and deletes the one it replaces.
    t->setItem(row, col, item);
}

}  // namespace platform
