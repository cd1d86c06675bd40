// A width and a height edit box, each with a unit combo box ("pixel", "cm", "inch" and, where the
// dialog allows it, "%"), bound so that both sizes are kept in pixels whatever unit is shown. The
// dialog routes the edits' key-up and the combo boxes' select events to the handlers, and reads
// widthPixels and heightPixels when the user confirms.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class TEdit;
class TComboBox;
class TLabel;
class TWinControl;
}  // namespace platform

namespace tavu {

// Unit codes: the item index of a unit combo box.
constexpr int32_t kUnitPixel = 0, kUnitCm = 1, kUnitInch = 2, kUnitPercent = 3;

// Where the controls of one row of a size or place dialog stand, left to right: the label, the edit
// box and its unit combo box. The edit and the combo box are 21 pixels high; the label, 13 high,
// stands 4 pixels lower, level with the edit's text.
struct TUnitRowPlace {
    int32_t labelLeft, labelWidth, editLeft, editWidth, unitsLeft, unitsWidth;
};

// Creates one row's label, edit box and unit combo box on parent under the names the dialog gives
// them, with the row's top at top.
void AddUnitRow(platform::TWinControl* parent, const TUnitRowPlace& place, int32_t top, const char* labelName,
                platform::TLabel** label, const char* editName, platform::TEdit** edit, const char* unitsName,
                platform::TComboBox** units);

class CUnitSizeEdit {
public:
    platform::TEdit* widthEdit = nullptr;
    platform::TEdit* heightEdit = nullptr;
    platform::TComboBox* widthUnitBox = nullptr;
    platform::TComboBox* heightUnitBox = nullptr;
    // The sizes that 100 % means.
    double baseWidth = 512.0;
    double baseHeight = 512.0;
    int32_t widthUnit = kUnitPixel;
    int32_t heightUnit = kUnitPixel;
    double widthPixels = 512.0;
    double heightPixels = 512.0;

    // Stores the controls (any may be null) and shows item 0 in each combo box given.
    void Attach(platform::TEdit* widthEditBox, platform::TComboBox* widthUnits,
                platform::TEdit* heightEditBox, platform::TComboBox* heightUnits);

    // A value in a unit as pixels: cm and inch at the resolution, % of the base of that side.
    double ToPixels(double value, int32_t dpi, int32_t unit, bool isWidth) const;
    // Pixels as shown in a unit: whole pixels rounded half away from zero; other units with at most
    // two decimals.
    std::string FormatValue(double pixels, int32_t dpi, int32_t unit, bool isWidth) const;

    // Sets the unit and the value in it, which also becomes the new 100 % (nothing before Attach).
    void SetWidth(int32_t unit, double value, int32_t dpi);
    void SetHeight(int32_t unit, double value, int32_t dpi);
    void SetSize(int32_t wUnit, int32_t hUnit, double width, double height, int32_t dpi);
    // Stores a size in pixels and shows it in the side's unit.
    void SetWidthPixels(double pixels, int32_t dpi);
    void SetHeightPixels(double pixels, int32_t dpi);
    void RefreshTexts(int32_t dpi);
    // Shows the side in another unit; whole pixels are truncated here.
    void SetWidthUnit(int32_t unit, int32_t dpi);
    void SetHeightUnit(int32_t unit, int32_t dpi);

    // The combo box chose a unit: the edit shows the stored pixels in it (whole pixels truncated).
    void OnWidthUnitChange(int32_t dpi);
    void OnHeightUnitChange(int32_t dpi);
    // The edit's text, read as a number in the side's unit, becomes its pixels; a text that is not a
    // number changes nothing.
    void OnWidthEdit(int32_t dpi);
    void OnHeightEdit(int32_t dpi);
    // After the resolution changed: sizes shown in cm or inches keep their physical size (their pixels
    // follow the new resolution), and both edits are written again. False, changing nothing, when
    // either edit does not hold a number.
    bool ReadEdits(int32_t dpi);

private:
    struct Side;
    Side WidthSide();
    Side HeightSide();
    void SetSide(const Side& side, int32_t unit, double value, int32_t dpi);
    void SetSidePixels(const Side& side, double pixels, int32_t dpi);
    void ShowInUnit(const Side& side, int32_t unit, int32_t dpi);
    void OnUnitChange(const Side& side, int32_t dpi);
    void OnEdit(const Side& side, int32_t dpi);
};

}  // namespace tavu
