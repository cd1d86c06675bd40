/*
 * Moves tool options between the paint state and the configuration by walking tables that pair
 * each key with a member pointer and, for numbers, a range. Loading and saving share the tables,
 * so a new row is enough to keep another plain option both ways. Options that need a conversion or
 * fill two fields are handled by hand after the tables, and eraser options go to the second entry
 * of the brush array. Ranges are checked on loading; saving writes the values as they stand.
 */
#include "document/control_options.h"

#include <cmath>
#include <cstdint>

#include "image/safe_math.h"

namespace tavu {

namespace {

// The kept options, in the order the tool options window keeps them.
struct TBoolOption {
    const char* key;
    bool CMangaControl::*field;
};
const TBoolOption kBoolOptions[] = {
    {"FillAA", &CMangaControl::FillAA},
    {"FillBucketAA", &CMangaControl::FillBucketAA},
    {"FillBucketProtect", &CMangaControl::FillBucketProtect},
    {"FillOddEven", &CMangaControl::FillOddEven},
    {"SelectAA", &CMangaControl::SelectAA},
    {"SelectOddEven", &CMangaControl::SelectOddEven},
    {"SelectWandRef", &CMangaControl::SelectWandRef},
    {"SelectWandAA", &CMangaControl::SelectWandAA},
    {"SelectPenAA", &CMangaControl::SelectPenAA},
    {"BrushAA", &CMangaControl::BrushAA},
    {"SpoitIgnoreColor", &CMangaControl::SpoitIgnoreColor},
    {"SpoitIgnoreDraft", &CMangaControl::SpoitIgnoreDraft},
};

// Counts and list indices with the range of the control that holds them.
struct TIntOption {
    const char* key;
    int32_t CMangaControl::*field;
    // Both ends are inclusive, so a threshold of 1 to 255 accepts 255 and refuses 0.
    int32_t min, max;
};
const TIntOption kIntOptions[] = {
    {"FillBucketThreshold", &CMangaControl::FillBucketThreshold, 1, 255},
    {"FillBucketExtend", &CMangaControl::FillBucketExtend, 0, 32},
    {"FillBucketType", &CMangaControl::FillBucketType, 0, 1},
    {"SelectWandThreshold", &CMangaControl::SelectWandThreshold, 1, 255},
    {"SelectWandType", &CMangaControl::SelectWandType, 0, 1},
    {"SelectWandExtend", &CMangaControl::SelectWandExtend, 0, 32},
    {"SelectRangeThreshold", &CMangaControl::SelectRangeThreshold, 1, 255},
    {"BrushCorrection", &CMangaControl::BrushCorrection, 0, 3},
    {"BrushDot", &CMangaControl::BrushDot, 1, 3},
    {"BrushStamp", &CMangaControl::BrushStamp, 0, 2},
    {"BrushStampMode", &CMangaControl::BrushStampMode, 0, 1},
    {"BrushBuffer", &CMangaControl::BrushBuffer, 0, 20},
};

// The lower bound is 0 for these byte fields, so a row holds just the upper one.
struct TByteOption {
    const char* key;
    uint8_t CMangaControl::*field;
    int32_t max;
};
const TByteOption kByteOptions[] = {
    {"GradType", &CMangaControl::GradType, 2},
    {"GradWrap", &CMangaControl::GradWrap, 2},
    {"GradFill", &CMangaControl::GradFill, 1},
};

// The eraser brush's switches and sizes.
struct TEraserBool {
    const char* key;
    bool CBrushInfo::*field;
};
const TEraserBool kEraserBools[] = {
    {"ErasePressureSize", &CBrushInfo::pressWidth},
    {"ErasePressureTrans", &CBrushInfo::pressTrans},
    {"EraseSoftEdge", &CBrushInfo::softEdge},
};

// There is no member pointer here because the eraser's size goes to two fields.
struct TEraserReal {
    const char* key;
    double min, max;
};
constexpr TEraserReal kEraserR = {"EraserR", 1.0, 500.0};
constexpr TEraserReal kEraserMinR = {"EraserMinR", 0.0, 1.0};
constexpr TEraserReal kEraserAlpha = {"EraserAlpha", 0.0, 1.0};

// Writes to out only once the value is accepted, so a refused one leaves the field as it was. The
// isfinite test is needed because a NaN compares false with both bounds and would pass them.
bool ReadReal(const CConfigFile& config, const TEraserReal& option, double* out) {
    double v = 0;
    if (!config.GetReal(kControlWindowSection, option.key, v)) return false;
    if (!std::isfinite(v) || v < option.min || v > option.max) return false;
    *out = v;
    return true;
}

}  // namespace

void LoadControlOptions(const CConfigFile& config, CMangaControl* control) {
    const char* section = kControlWindowSection;
    for (const TBoolOption& o : kBoolOptions) config.GetBool(section, o.key, control->*o.field);
    for (const TIntOption& o : kIntOptions) {
        // The number is read into a local first, so a value out of range does not reach the field.
        int32_t v = 0;
        if (config.GetNum(section, o.key, v) && v >= o.min && v <= o.max) control->*o.field = v;
    }
    for (const TByteOption& o : kByteOptions) {
        int32_t v = 0;
        // The range is tested before the cast to a byte; otherwise 256 would wrap to 0 and be
        // accepted.
        if (config.GetNum(section, o.key, v) && v >= 0 && v <= o.max) control->*o.field = uint8_t(v);
    }
    // BrushBezier is kept as a bool but held as a number, so it goes through a local and becomes 1
    // or 0.
    bool bezier = false;
    if (config.GetBool(section, "BrushBezier", bezier)) control->BrushBezier = bezier ? 1 : 0;
    int32_t width = 0;
    if (config.GetNum(section, "FillWidth", width) && width > 0) control->FillWidth = width;

    CBrushInfo& eraser = control->brushes[1];
    for (const TEraserBool& o : kEraserBools) config.GetBool(section, o.key, eraser.*o.field);
    double size = 0;
    // The two fields must agree, so one key sets both; saving writes size alone.
    if (ReadReal(config, kEraserR, &size)) eraser.size = eraser.R = size;
    ReadReal(config, kEraserMinR, &eraser.minR);
    ReadReal(config, kEraserAlpha, &eraser.alpha);
}

void SaveControlOptions(CConfigFile* config, const CMangaControl& control) {
    const char* section = kControlWindowSection;
    for (const TBoolOption& o : kBoolOptions) config->SetBool(section, o.key, control.*o.field);
    for (const TIntOption& o : kIntOptions) config->SetNum(section, o.key, control.*o.field);
    for (const TByteOption& o : kByteOptions) config->SetNum(section, o.key, control.*o.field);
    config->SetBool(section, "BrushBezier", control.BrushBezier != 0);
    // Loading reads this key with GetNum, so a whole number is written and a fraction is lost: 2.7
    // comes back as 2.
    config->SetNum(section, "FillWidth", TruncToInt32(control.FillWidth));

    const CBrushInfo& eraser = control.brushes[1];
    for (const TEraserBool& o : kEraserBools) config->SetBool(section, o.key, eraser.*o.field);
    config->SetReal(section, kEraserR.key, eraser.size);
    config->SetReal(section, kEraserMinR.key, eraser.minR);
    config->SetReal(section, kEraserAlpha.key, eraser.alpha);
}

}  // namespace tavu
