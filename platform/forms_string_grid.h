// A grid of texts with fixed rows and columns shown as headers.
#pragma once

#include <string>

#include "platform/forms_control.h"

namespace platform {

class TStringGrid : public TControl {
public:
    TStringGrid(TWinControl* parent, std::string name);
    int ColCount() const;
    int RowCount() const;
    void SetColCount(int n);
    void SetRowCount(int n);
    void SetFixedCols(int n);
    void SetFixedRows(int n);
    void SetDefaultRowHeight(int h);
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;
    // Cells[col][row], Shift-JIS.
    std::string Cell(int col, int row) const;
    void SetCell(int col, int row, const std::string& text);

private:
    int fixedCols_ = 1;
    int fixedRows_ = 1;
};

}  // namespace platform
