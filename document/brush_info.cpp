/*
 * Keeps a brush's settings within their limits, loads the options that belong to each brush type,
 * and does the arithmetic by which a stroke mixes its colour. The SetType functions act only when
 * the type really changes, so choosing the current type again keeps adjusted option values.
 * TColorMixer carries a running colour: Begin sets it, each PickUp pulls it toward four samples
 * and then back toward the base colour, and Color32 reads it. Begin8, PickUp8 and Value8 do the
 * same for a single level held in r, so the two sets must not be mixed within a stroke.
 */
#include "document/brush_info.h"

#include <algorithm>
#include <cmath>

#include "support/language_text.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {

namespace {

// The captions of the type options. The brush keeps the Japanese one; the brush control window shows
// it in the language in force (BrushOptionCaption).
// clang-format off
const TLanguageText kInfluence = {u8"周辺影響", u8"Spread"};
const TLanguageText kRefill = {u8"色補充", u8"Refill"};
const TLanguageText kEdgeWidth = {u8"ふち幅", u8"Edge Width"};
const TLanguageText kDensity = {u8"密度", u8"Density"};
const TLanguageText kThickness = {u8"太さ", u8"Thickness"};
const TLanguageText kDepth = {u8"濃さ", u8"Depth"};
const TLanguageText kBlurAmount = {u8"ぼかし量", u8"Blur"};
const TLanguageText kInterval = {u8"描画間隔", u8"Interval"};
const TLanguageText kRotation = {u8"回転", u8"Rotation"};
// clang-format on
const TLanguageText* const kOptionCaptions[] = {&kInfluence,  &kRefill,    &kEdgeWidth,
                                                &kDensity,    &kThickness, &kDepth,
                                                &kBlurAmount, &kInterval,  &kRotation};

// Option names are stored as Shift-JIS bytes, so they must be compared in this form too, not as
// UTF-8.
std::string Japanese(const TLanguageText& text) {
    return Utf8ToSjis(reinterpret_cast<const char*>(text.japanese));
}

// Shift 24 gives alpha, 16 red, 8 green and 0 blue.
uint32_t ChannelOf(uint32_t c, int shift) {
    return (c >> shift) & 0xFFu;
}

// NaN fails the first comparison and becomes 0. The limits come before the cast because converting
// a double outside the byte range is undefined.
uint8_t TruncByte(double v) {
    // Truncation toward zero, kept inside a byte.
    if (!(v > 0.0)) return 0;
    if (v >= 255.0) return 255;
    return uint8_t(v);
}

}  // namespace

// Compares with the Japanese form of each known caption; a name that matches none comes back
// unchanged.
std::string BrushOptionCaption(const std::string& name) {
    for (const TLanguageText* caption : kOptionCaptions)
        if (name == Japanese(*caption)) return InLanguage(*caption);
    return name;
}

// Resets all slots, not just those in use, so nothing of an earlier type stays behind.
void CBrushProperty::Reset() {
    count = 0;
    for (int32_t i = 0; i < kSlots; ++i) ResetSlot(i);
}

void CBrushProperty::ResetSlot(int32_t i) {
    if (i < 0 || i >= kSlots) return;
    names[i] = "name";
    hints[i] = "hint";
    values[i] = 50;
    minima[i] = 0;
    maxima[i] = 100;
}

// Also runs over slots beyond count. The upper limit is applied last and wins if the two limits
// cross.
void CBrushProperty::ClampValues() {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (values[i] < minima[i]) values[i] = minima[i];
        if (values[i] > maxima[i]) values[i] = maxima[i];
    }
}

// The sample counts by its alpha times strength, so a transparent one leaves the base colour. An
// opaque red of 200 over a base of 100 at strength 0.5 starts at 150.
void TColorMixer::Begin(uint32_t sample, uint32_t baseColor, double strength) {
    base = baseColor;
    const double k = ChannelOf(sample, 24) / 255.0 * strength;
    r = k * (double(ChannelOf(sample, 16)) - ChannelOf(base, 16)) + ChannelOf(base, 16);
    g = k * (double(ChannelOf(sample, 8)) - ChannelOf(base, 8)) + ChannelOf(base, 8);
    b = k * (double(ChannelOf(sample, 0)) - ChannelOf(base, 0)) + ChannelOf(base, 0);
}

// The mean colour is weighted by alpha, so transparent samples add no tint, and the average alpha
// scales the take. With two opaque samples of 200 and two transparent ones, m is 0.5 and the mean
// 200; a channel at 100 with take 1 goes to 150, and refill 0.5 toward a base of 100 then gives
// 125.
void TColorMixer::PickUp(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, double take, double refill) {
    const uint32_t s[4] = {s1, s2, s3, s4};
    uint32_t a = 0;
    for (uint32_t v : s) a += ChannelOf(v, 24);
    const double m = double(a) / 4.0 / 255.0;
    double* channels[3] = {&r, &g, &b};
    const int shifts[3] = {16, 8, 0};
    for (int c = 0; c < 3; ++c) {
        double mean = 0.0;
        // With four transparent samples m is 0, so the mean of 0 has no effect and only the refill
        // acts.
        if (a != 0) {
            uint32_t sum = 0;
            for (uint32_t v : s) sum += ChannelOf(v, shifts[c]) * ChannelOf(v, 24);
            mean = double(sum) / a;
        }
        double& ch = *channels[c];
        ch = ch + m * take * (mean - ch);
        // Works on the result of the take, so swapping the two steps would change the colour.
        ch = ch + refill * (double(ChannelOf(base, shifts[c])) - ch);
    }
}

uint32_t TColorMixer::Color32() const {
    return 0xFF000000u | uint32_t(TruncByte(r)) << 16 | uint32_t(TruncByte(g)) << 8 | TruncByte(b);
}

void TColorMixer::Begin8(uint32_t sample, uint32_t drawColor, double strength) {
    // The weights add up to 65535, so white gives exactly 255 and the density below exactly 0.
    const uint32_t lum = std::min<uint32_t>(
        255u, (ChannelOf(drawColor, 16) * 19595u + ChannelOf(drawColor, 8) * 38469u + ChannelOf(drawColor, 0) * 7471u) /
                  65535u);
    // The ink density replaces the red byte of base, where PickUp8 looks for it; the other bytes
    // stay.
    base = (base & 0xFF00FFFFu) | ((255u - lum) << 16);
    const double baseLevel = ChannelOf(base, 16);
    r = (double(ChannelOf(sample, 16)) - baseLevel) * strength + baseLevel;
}

// A plain average, since alpha plays no part here: levels 255, 255, 0 and 0 give 127.5, and r = 0
// with take 0.5 moves to 63.75 before the refill.
void TColorMixer::PickUp8(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, double take, double refill) {
    const double mean =
        double(ChannelOf(s1, 16) + ChannelOf(s2, 16) + ChannelOf(s3, 16) + ChannelOf(s4, 16)) * 0.25;
    r = r + (mean - r) * take;
    r = r + (double(ChannelOf(base, 16)) - r) * refill;
}

uint8_t TColorMixer::Value8() const {
    return TruncByte(r);
}

CBrushInfo::CBrushInfo() {
    SetTypePen();
}

// Copies field by field, so a field added to the class has to be added here as well.
void CBrushInfo::Assign(const CBrushInfo& o) {
    if (this == &o) return;
    type = o.type;
    tipBitmap = o.tipBitmap;
    name = o.name;
    size = o.size;
    R = o.R;
    alpha = o.alpha;
    minR = o.minR;
    pressWidth = o.pressWidth;
    pressTrans = o.pressTrans;
    control = o.control;
    softEdge = o.softEdge;
    textureOffsetX = o.textureOffsetX;
    textureOffsetY = o.textureOffsetY;
    dotSize = o.dotSize;
    options = o.options;
    programFile = o.programFile;
    useBase = o.useBase;
    bitmapFile = o.bitmapFile;
}

// Setting count to 0 retires the options; the slots keep their old contents.
void CBrushInfo::SetTypePen() {
    if (type == kPen) return;
    type = kPen;
    options.count = 0;
}

void CBrushInfo::SetTypeErase() {
    if (type == kErase) return;
    type = kErase;
    options.count = 0;
}

void CBrushInfo::SetTypeWatercolor() {
    if (type == kWatercolor) return;
    type = kWatercolor;
    options.count = 2;
    options.names[0] = Japanese(kInfluence);
    options.values[0] = 55;
    options.names[1] = Japanese(kRefill);
    options.values[1] = 50;
}

void CBrushInfo::SetTypeAirbrush() {
    if (type == kAirbrush) return;
    type = kAirbrush;
    options.count = 0;
}

void CBrushInfo::SetTypeEdge() {
    if (type == kEdge) return;
    type = kEdge;
    options.count = 1;
    options.names[0] = Japanese(kEdgeWidth);
    options.values[0] = 25;
    options.minima[0] = 5;
    options.maxima[0] = 80;
}

void CBrushInfo::SetTypeRound() {
    if (type == kRound) return;
    type = kRound;
    options.count = 3;
    options.names[0] = Japanese(kDensity);
    options.values[0] = 60;
    options.minima[0] = 5;
    options.maxima[0] = 100;
    options.names[1] = Japanese(kThickness);
    options.values[1] = 35;
    options.minima[1] = 20;
    options.maxima[1] = 100;
    options.names[2] = Japanese(kDepth);
    options.values[2] = 20;
    // The type is already kRound here, so MinSize and MinMinR answer the higher floors of 20 and
    // 0.6. A smaller brush is raised to them, a larger one keeps its values.
    if (size < MinSize()) size = MinSize();
    if (minR < MinMinR()) minR = MinMinR();
}

void CBrushInfo::SetTypeBlur() {
    if (type == kBlur) return;
    type = kBlur;
    options.count = 1;
    options.names[0] = Japanese(kBlurAmount);
    options.values[0] = 40;
}

void CBrushInfo::SetTypeProgram() {
    if (type == kProgram) return;
    type = kProgram;
    options.count = 0;
}

void CBrushInfo::SetTypeBitmap() {
    if (type == kBitmap) return;
    type = kBitmap;
    options.count = 2;
    options.names[0] = Japanese(kInterval);
    options.values[0] = 50;
    options.minima[0] = 1;
    options.maxima[0] = 100;
    options.names[1] = Japanese(kRotation);
    options.values[1] = 1;
    // Rotation goes no higher than 1, where a freshly reset slot would allow 100.
    options.maxima[1] = 1;
}

// Stores the values as given and sets R along with size. SetSize and SetMinR are the ones that
// apply the limits, so a caller here must pass values already in range.
void CBrushInfo::SetSizeAndPressure(double newSize, bool byWidth, bool byOpacity, double newMinR) {
    size = newSize;
    R = newSize;
    pressWidth = byWidth;
    pressTrans = byOpacity;
    minR = newMinR;
}

double CBrushInfo::MinSize() const {
    return type == kRound ? 20.0 : 1.0;
}

void CBrushInfo::SetSize(double v) {
    if (!(v >= MinSize())) v = MinSize();  // also NaN
    if (v > 500.0) v = 500.0;
    size = v;
}

double CBrushInfo::MinMinR() const {
    return type == kRound ? 0.6 : 0.0;
}

// Written as a negated comparison so that NaN also falls to the minimum.
void CBrushInfo::SetMinR(double v) {
    if (!(v >= MinMinR())) v = MinMinR();
    if (v > 1.0) v = 1.0;
    minR = v;
}

double CBrushInfo::WidthAt(double s, double p) const {
    if (!pressWidth) return s;
    return s * (1.0 - minR) * p + s * minR;
}

// A control of 1 leaves the pressure as it is; 2 turns 0.5 into 0.25, so light strokes get weaker,
// and values below 1 do the opposite.
double CBrushInfo::PressureCurve(double p) const {
    return std::pow(p, control);
}

// Some types are soft by nature, while the eraser and both watercolours follow the softEdge
// setting. A new type counts as hard until it is listed here.
bool CBrushInfo::IsSoft() const {
    switch (type) {
    case kOldAirbrush:
    case kBlur:
    case 6:
    case kAirbrush:
        return true;
    case kErase:
    case kOldWatercolor:
    case kWatercolor:
        return softEdge;
    default:
        return false;
    }
}

uint8_t ColorToDensity8(uint32_t color) {
    return uint8_t(255u - (ChannelOf(color, 16) + ChannelOf(color, 8) + ChannelOf(color, 0)) / 3u);
}

// Uses the plain average, not the weighted luminance, so pure green (255 / 3 = 85) counts as dark
// and yellow (510 / 3 = 170) as light.
bool ColorIsDark(uint32_t color) {
    return (ChannelOf(color, 16) + ChannelOf(color, 8) + ChannelOf(color, 0)) / 3u < 128u;
}

}  // namespace tavu
