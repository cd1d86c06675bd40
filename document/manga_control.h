// The paint state of the application: the brush in use with its stroke, the eraser, the
// foreground and background colours and the options of every tool as the tool options window
// sets them. The main window creates it once; the input controllers, the editing commands, the
// brush engine and the tool windows read it.
#pragma once

#include <cstdint>

#include "document/brush_info.h"
#include "document/brush_stroke.h"

namespace tavu {

class CImage32;
class CImage8;
class CImage1;

class CMangaControl {
public:
    static constexpr uint32_t kDefaultForeColor = 0xff000000;
    static constexpr uint32_t kDefaultBackColor = 0xffffffff;

    // The brush in use (not owned): the brush chosen in the brush window, or brushes[0].
    CBrushInfo* brushInfo = nullptr;
    // Stroke state of the brush in use, bound to brushes[0].
    CBrushStroke stroke;
    // [0] the default brush, [1] the eraser, [2] the stamp brush (only the tool options write it).
    CBrushInfo brushes[3];
    uint32_t foreColor = kDefaultForeColor;
    uint32_t backColor = kDefaultBackColor;

    // Tool options.
    bool BrushAA = true;
    // When off, every stroke point gets pressure 1.
    bool BrushPress = true;
    bool BrushDither = false;
    bool EraseDither = false;
    // Bezier smoothing of strokes: 1 on, 0 off.
    int32_t BrushBezier = 1;
    int32_t BrushCorrection = 0;
    int32_t BrushBuffer = 0;
    bool TabletMouse = false;
    int32_t BrushDot = 1;
    // 1 paints the stamp texture.
    int32_t BrushStampMode = 0;
    int32_t BrushStamp = 0;
    // The texture of stamp mode 1 by its depth (not owned); at most one is set.
    CImage32* stampTexture32 = nullptr;
    CImage8* stampTexture8 = nullptr;
    CImage1* stampTexture1 = nullptr;
    bool SpoitIgnoreColor = true;
    bool SpoitIgnoreDraft = false;
    bool FillAA = false;
    bool FillCenter = false;
    double FillWidth = 10.0;
    uint8_t FillAlpha = 255;
    bool FillOddEven = false;
    bool FillAspect = false;
    bool FillRound = false;
    double FillRoundRate = 1.0;
    bool FillBucketAA = false;
    int32_t FillBucketType = 0;
    int32_t FillBucketThreshold = 1;
    int32_t FillBucketExtend = 0;
    bool FillBucketProtect = true;
    uint8_t GradType = 0;
    uint8_t GradWrap = 0;
    uint8_t GradFill = 1;
    bool SelectAA = true;
    bool SelectCenter = false;
    int32_t SelectWandType = 0;
    int32_t SelectWandThreshold = 1;
    int32_t SelectWandExtend = 0;
    bool SelectWandRef = true;
    bool SelectWandAA = false;
    bool SelectOddEven = false;
    bool SelectAspect = false;
    bool SelectRound = false;
    double SelectRoundRate = 1.0;
    int32_t SelectRangeThreshold = 1;
    bool SelectPenAA = true;

    CMangaControl();
    ~CMangaControl();
    CMangaControl(const CMangaControl&) = delete;
    CMangaControl& operator=(const CMangaControl&) = delete;

    // The brush window passes its chosen brush, or brushes[0].
    void SetBrushInfo(CBrushInfo* brush) { brushInfo = brush; }
    CBrushInfo* GetBrushInfo() const { return brushInfo; }

    uint32_t GetForeColor() const { return foreColor; }
    uint32_t GetBackColor() const { return backColor; }
    // The foreground is always opaque: the alpha byte becomes 0xff.
    void SetForeColor(uint32_t color) { foreColor = color | 0xff000000u; }
    void SwapColors();
    void ResetColors();
    // 255 - (R + G + B) / 3: the ink level used on 8-bit layers.
    uint8_t GetForeDensity() const { return Density(foreColor); }
    uint8_t GetBackDensity() const { return Density(backColor); }
    // The ink of 1-bit layers: 1 when the foreground density is 128 or more.
    uint8_t GetForeBit() const { return GetForeDensity() >= 128 ? 1 : 0; }

    static uint8_t Density(uint32_t color) {
        return uint8_t(255 - (((color >> 16) & 255) + ((color >> 8) & 255) + (color & 255)) / 3);
    }
};

}  // namespace tavu
