/*
 * Keeps two sizes as fractional pixels and converts them to and from the text of the edit boxes.
 * Typed text goes through ParseNumber and ToPixels into the stored pixels, while a change of unit
 * only rewrites the text from them, so switching units back and forth does not wear the size down.
 * The width and height methods each build a Side and hand it to a shared routine. Percentages
 * depend on the base, which SetSide alone replaces here.
 */
#include "widgets/unit_size_edit.h"

#include <cmath>

#include "image/safe_math.h"
#include "image/units.h"
#include "platform/field_number.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "support/number_text.h"

namespace tavu {

// The three out pointers must not be null. The combo box gets no items here, so the caller has to
// fill it in the order of the unit codes.
void AddUnitRow(platform::TWinControl* parent, const TUnitRowPlace& place, int32_t top, const char* labelName,
                platform::TLabel** label, const char* editName, platform::TEdit** edit, const char* unitsName,
                platform::TComboBox** units) {
    *label = new platform::TLabel(parent, labelName);
    (*label)->SetBounds(place.labelLeft, top + 4, place.labelWidth, 13);
    *edit = new platform::TEdit(parent, editName);
    (*edit)->SetBounds(place.editLeft, top, place.editWidth, 21);
    *units = new platform::TComboBox(parent, unitsName);
    (*units)->SetBounds(place.unitsLeft, top, place.unitsWidth, 21);
}

namespace {

// The edit's text as a number; false for a text that is not one, the empty text included (a
// cleared field keeps its size rather than becoming 0).
bool ParseNumber(const platform::TEdit* edit, double* value) {
    // A missing edit counts as no number, so OnEdit and ReadEdits change nothing before Attach.
    return edit && platform::ReadFieldReal(edit->Text(), value);
}

std::string WholePixels(double pixels, bool rounded) {
    // 12.6 pixels give 13 when rounded and 12 when not.
    return IntToString(TruncToInt32(rounded ? RoundHalfAway(pixels) : pixels));
}

}  // namespace

// One side of the binder: its controls and fields.
struct CUnitSizeEdit::Side {
    platform::TEdit* edit;
    platform::TComboBox* units;
    // References into the binder: writing through a const Side still changes its fields, and a
    // Side must not outlive the binder.
    double& base;
    int32_t& unit;
    double& pixels;
    bool isWidth;
};

CUnitSizeEdit::Side CUnitSizeEdit::WidthSide() {
    return Side{widthEdit, widthUnitBox, baseWidth, widthUnit, widthPixels, true};
}

CUnitSizeEdit::Side CUnitSizeEdit::HeightSide() {
    return Side{heightEdit, heightUnitBox, baseHeight, heightUnit, heightPixels, false};
}

void CUnitSizeEdit::Attach(platform::TEdit* widthEditBox, platform::TComboBox* widthUnits,
                           platform::TEdit* heightEditBox, platform::TComboBox* heightUnits) {
    widthEdit = widthEditBox;
    widthUnitBox = widthUnits;
    heightEdit = heightEditBox;
    heightUnitBox = heightUnits;
    // Only the combo box moves; the stored unit and the edit's text stay as they are. Item 0
    // matches the pixel unit a new binder starts with.
    if (widthUnitBox) widthUnitBox->SetItemIndex(0);
    if (heightUnitBox) heightUnitBox->SetItemIndex(0);
}

double CUnitSizeEdit::ToPixels(double value, int32_t dpi, int32_t unit, bool isWidth) const {
    switch (unit) {
        case kUnitCm:
            return CmToPixel(value, dpi);
        case kUnitInch:
            return InchToPixel(value, dpi);
        case kUnitPercent:
            // 50 % of a base of 512 is 256 pixels.
            return value * 0.01 * (isWidth ? baseWidth : baseHeight);
        // Pixels, and any code without a case of its own, pass through unchanged.
        default:
            return value;
    }
}

std::string CUnitSizeEdit::FormatValue(double pixels, int32_t dpi, int32_t unit, bool isWidth) const {
    switch (unit) {
        case kUnitCm:
            return RealToShortString(PixelToCm(pixels, dpi), 2);
        case kUnitInch:
            return RealToShortString(PixelToInch(pixels, dpi), 2);
        case kUnitPercent: {
            // A base of 0 (a side set to 0 pixels) has no percentages; 0 is shown rather than a
            // division by zero.
            const double base = isWidth ? baseWidth : baseHeight;
            return RealToShortString(base != 0 ? pixels / base * 100.0 : 0.0, 2);
        }
        default:
            return WholePixels(pixels, true);
    }
}

void CUnitSizeEdit::SetSide(const Side& side, int32_t unit, double value, int32_t dpi) {
    // With either control missing, neither the unit nor the pixels are stored.
    if (!side.units || !side.edit) return;
    side.unit = unit;
    side.units->SetItemIndex(unit);
    // A percentage is still taken of the old base, which is replaced only afterwards: 50 % of 512
    // stores 256, and since 256 is then the base, the edit shows 100.
    side.pixels = ToPixels(value, dpi, unit, side.isWidth);
    side.base = side.pixels;
    side.edit->SetText(FormatValue(side.pixels, dpi, side.unit, side.isWidth));
}

void CUnitSizeEdit::SetWidth(int32_t unit, double value, int32_t dpi) {
    SetSide(WidthSide(), unit, value, dpi);
}

void CUnitSizeEdit::SetHeight(int32_t unit, double value, int32_t dpi) {
    SetSide(HeightSide(), unit, value, dpi);
}

void CUnitSizeEdit::SetSize(int32_t wUnit, int32_t hUnit, double width, double height, int32_t dpi) {
    SetWidth(wUnit, width, dpi);
    SetHeight(hUnit, height, dpi);
}

void CUnitSizeEdit::SetSidePixels(const Side& side, double pixels, int32_t dpi) {
    // The base stays, so 256 pixels against a base of 512 show as 50 %. The pixels are stored even
    // when there is no edit to show them.
    side.pixels = pixels;
    if (side.edit) side.edit->SetText(FormatValue(pixels, dpi, side.unit, side.isWidth));
}

void CUnitSizeEdit::SetWidthPixels(double pixels, int32_t dpi) {
    SetSidePixels(WidthSide(), pixels, dpi);
}

void CUnitSizeEdit::SetHeightPixels(double pixels, int32_t dpi) {
    SetSidePixels(HeightSide(), pixels, dpi);
}

void CUnitSizeEdit::RefreshTexts(int32_t dpi) {
    SetWidthPixels(widthPixels, dpi);
    SetHeightPixels(heightPixels, dpi);
}

void CUnitSizeEdit::ShowInUnit(const Side& side, int32_t unit, int32_t dpi) {
    if (!side.edit) return;
    // 100.7 stored pixels show as 100 here but as 101 through SetSidePixels; the stored value
    // keeps its fraction either way.
    side.edit->SetText(unit == kUnitPixel ? WholePixels(side.pixels, false)
                                          : FormatValue(side.pixels, dpi, unit, side.isWidth));
}

void CUnitSizeEdit::SetWidthUnit(int32_t unit, int32_t dpi) {
    // Set even without a combo box, since later edits are read in this unit.
    widthUnit = unit;
    if (widthUnitBox) widthUnitBox->SetItemIndex(unit);
    ShowInUnit(WidthSide(), unit, dpi);
}

void CUnitSizeEdit::SetHeightUnit(int32_t unit, int32_t dpi) {
    heightUnit = unit;
    if (heightUnitBox) heightUnitBox->SetItemIndex(unit);
    ShowInUnit(HeightSide(), unit, dpi);
}

void CUnitSizeEdit::OnUnitChange(const Side& side, int32_t dpi) {
    if (!side.units) return;
    const int32_t unit = side.units->ItemIndex();
    // Choosing the same unit again leaves the typed text as it stands.
    if (unit == side.unit) return;
    ShowInUnit(side, unit, dpi);
    side.unit = unit;
}

void CUnitSizeEdit::OnWidthUnitChange(int32_t dpi) {
    OnUnitChange(WidthSide(), dpi);
}

void CUnitSizeEdit::OnHeightUnitChange(int32_t dpi) {
    OnUnitChange(HeightSide(), dpi);
}

void CUnitSizeEdit::OnEdit(const Side& side, int32_t dpi) {
    double value = 0;
    // The edit is not written back, as that would disturb a number still being typed. The base
    // stays too, so percentages typed one after another all refer to the same size.
    if (ParseNumber(side.edit, &value)) side.pixels = ToPixels(value, dpi, side.unit, side.isWidth);
}

void CUnitSizeEdit::OnWidthEdit(int32_t dpi) {
    OnEdit(WidthSide(), dpi);
}

void CUnitSizeEdit::OnHeightEdit(int32_t dpi) {
    OnEdit(HeightSide(), dpi);
}

bool CUnitSizeEdit::ReadEdits(int32_t dpi) {
    double w = 0, h = 0;
    // Both texts are parsed before either size is stored, so a bad height cannot leave the width
    // converted alone.
    if (!ParseNumber(widthEdit, &w) || !ParseNumber(heightEdit, &h)) return false;
    // Pixels and percentages do not depend on the resolution; only physical sizes are stored again.
    if (widthUnit == kUnitCm || widthUnit == kUnitInch) widthPixels = ToPixels(w, dpi, widthUnit, true);
    // The size is taken from the text because the resolution behind the old pixels is not kept: 2
    // inches stored as 200 pixels at 100 dpi become 400 at 200 dpi.
    if (heightUnit == kUnitCm || heightUnit == kUnitInch) heightPixels = ToPixels(h, dpi, heightUnit, false);
    RefreshTexts(dpi);
    return true;
}

}  // namespace tavu
