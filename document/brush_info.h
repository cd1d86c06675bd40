// One brush definition: its type, name, size, opacity and pressure behaviour, the options of its
// type (or of its script), the file of a script or bitmap brush, and the watercolour paint state
// of the stroke being drawn. The paint state holds three of them (the brush in use by default,
// the eraser and the stamp brush), the brush sets hold lists of them and the tool windows edit
// them; they are plain values, copied freely.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

// The tip picture of a bitmap brush; owned by the brush window.
class CMangaBrushBitmap;

// Up to ten integer options of a brush type or a brush script, each with a caption, a hint and
// bounds. Option i uses slot i.
class CBrushProperty {
public:
    static constexpr int32_t kSlots = 10;

    // Options in use, 0 to 10.
    int32_t count = 0;
    std::string names[kSlots];
    std::string hints[kSlots];
    int32_t values[kSlots];
    int32_t minima[kSlots];
    int32_t maxima[kSlots];

    CBrushProperty() { Reset(); }

    // No option in use, every slot at "name", "hint", 50 within 0..100.
    void Reset();
    // Slot i (0 to 9) back to its defaults; any other index is ignored.
    void ResetSlot(int32_t i);
    // Each value raised to its minimum, then lowered to its maximum (the maximum wins when the
    // bounds cross).
    void ClampValues();
};

// The caption an option shows: the fixed captions of the brush types in the current interface
// language; a brush script's own captions as the script gave them.
std::string BrushOptionCaption(const std::string& name);

// The paint of a watercolour stroke: the mixed colour as reals, and the colour it is refilled
// with. On 8-bit layers only r is used (the level) and base's red byte holds the ink level.
struct TColorMixer {
    double r = 0.0;
    double g = 0.0;
    double b = 0.0;
    uint32_t base = 0;

    // The paint starts as the base pulled toward the sample by strength times the sample's alpha.
    void Begin(uint32_t sample, uint32_t baseColor, double strength);
    // Takes up the alpha-weighted mean of four samples by take times their mean alpha, then
    // returns toward the base by refill.
    void PickUp(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, double take, double refill);
    // Opaque colour of the paint, each channel truncated.
    uint32_t Color32() const;
    // 8-bit forms: the sample's level travels in its red byte; the base is the drawing colour's
    // ink level 255 - luminance.
    void Begin8(uint32_t sample, uint32_t drawColor, double strength);
    void PickUp8(uint32_t s1, uint32_t s2, uint32_t s3, uint32_t s4, double take, double refill);
    uint8_t Value8() const;
};

class CBrushInfo {
public:
    // Brush type codes. 2 and 3 are older codes of the watercolour and the airbrush; 16 means no
    // type and exists only while a brush is constructed.
    enum : int8_t {
        kPen = 0,
        kErase = 1,
        kOldWatercolor = 2,
        kOldAirbrush = 3,
        kEdge = 4,
        kBlur = 5,
        kWatercolor = 8,
        kAirbrush = 9,
        kRound = 13,
        kProgram = 14,
        kBitmap = 15,
        kNoType = 16,
    };

    int8_t type = kNoType;
    // Tip of a bitmap brush, set by the brush window when the brush is picked (not owned).
    CMangaBrushBitmap* tipBitmap = nullptr;
    // Shift-JIS.
    std::string name = "NONAME";
    // The drawing size in pixels (the diameter at full pressure), changed while working.
    double size = 10.0;
    // The registered size, the one stored with the brush.
    double R = 10.0;
    // Opacity 0 to 1.
    double alpha = 1.0;
    // Width at zero pressure as a fraction of the size, 0 to 1.
    double minR = 0.0;
    bool pressWidth = true;
    bool pressTrans = false;
    // Exponent of the pressure curve.
    double control = 1.0;
    // Meaningful for the eraser and the watercolour only.
    bool softEdge = false;
    // Offset from a pixel painted by the copy brush to the pixel it is copied from.
    int32_t textureOffsetX = 0;
    int32_t textureOffsetY = 0;
    // Side of the square set at each step of the dot pens.
    int32_t dotSize = 1;
    // Watercolour paint of the stroke in progress; neither copied nor kept between strokes.
    TColorMixer mixer;
    CBrushProperty options;
    // Script file of a type-14 brush (Shift-JIS).
    std::string programFile;
    // The script of a type-14 brush asks for a base point.
    bool useBase = false;
    // Tip picture file of a type-15 brush (Shift-JIS).
    std::string bitmapFile;

    // A pen: type 0 without options.
    CBrushInfo();
    CBrushInfo(const CBrushInfo& other) { Assign(other); }
    CBrushInfo& operator=(const CBrushInfo& other) {
        Assign(other);
        return *this;
    }
    // Copies every field but the mixer.
    void Assign(const CBrushInfo& other);

    // Each setter does nothing when the brush already has its type; otherwise it sets the type and
    // the option count and writes the captions, values and bounds of its own slots only, so other
    // slots keep what an earlier type left there.
    void SetTypePen();
    void SetTypeErase();
    void SetTypeWatercolor();
    void SetTypeAirbrush();
    void SetTypeEdge();
    void SetTypeRound();
    void SetTypeBlur();
    void SetTypeProgram();
    void SetTypeBitmap();

    // Size and registered size together, with the pressure switches; nothing clamped.
    void SetSizeAndPressure(double newSize, bool byWidth, bool byOpacity, double newMinR);
    // 20 for the round brush, else 1.
    double MinSize() const;
    // Within MinSize .. 500.
    void SetSize(double v);
    // 0.6 for the round brush, else 0.
    double MinMinR() const;
    // Within MinMinR .. 1.
    void SetMinR(double v);
    // The width at pressure p for a base width s.
    double WidthAt(double s, double p) const;
    double WidthAtPressure(double p) const { return WidthAt(size, p); }
    // p to the power control.
    double PressureCurve(double p) const;

    bool HasSoftEdge() const { return type == kErase || type == kOldWatercolor || type == kWatercolor; }
    bool SupportsCorrection() const { return type == kPen || type == kEdge; }
    bool SupportsDither() const { return type != kProgram; }
    // Soft dabs are drawn 1.4 times wider.
    bool IsSoft() const;
    bool IsBlur() const { return type == kBlur; }
    bool IsOpaque() const { return alpha == 1.0 && !pressTrans; }
};

// The ink level an 8-bit layer receives for a drawing colour: 255 - (R + G + B) / 3.
uint8_t ColorToDensity8(uint32_t color);
// Whether a 1-bit layer receives a set pixel: (R + G + B) / 3 below 128.
bool ColorIsDark(uint32_t color);

}  // namespace tavu
