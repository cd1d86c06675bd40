// The stroke renderer: everything rendering a stroke needs besides the stroke itself. The brush
// kind chooses the dab routine; the target is one of three depths (32, 8 or 1 bits per pixel)
// with the work grids that go with it, all owned by the document; per-stroke state detects new
// strokes and keeps the spacing and the changed rectangles between calls.
//
// One renderer lives in every input controller, which sets it up (kind, target, layer offset,
// alpha protection, canvas facts) and then calls DrawLatestSegment while the pen moves and
// DrawSegment over the whole stroke when it ends. Brush previews make short-lived ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brush/brush_draw_info.h"
#include "document/brush_stroke.h"
#include "image/image_tile.h"
#include "image/param3.h"
#include "image/rect.h"
#include "image/round_dab.h"
#include "image/string_merge.h"
#include "image/vector2.h"
#include "vector/bezier_path.h"

namespace tavu {

class CLuaSandbox;
struct TLuaLimits;

// Between segments, the state of the one-pixel line of the dot pens: which twentieths of the
// current pixel column and row the line has passed, and the last pixel plotted.
struct TPixelLineState {
    static constexpr int32_t kNone = -99999;

    uint8_t hitsX[20] = {};
    uint8_t hitsY[20] = {};
    int32_t column = kNone;
    int32_t row = kNone;
    int32_t minHits = 1;
    int32_t lastX = kNone;
    int32_t lastY = kNone;

    void ClearHitsX();
    void ClearHitsY();
    // At least minHits twentieths marked in the column or in the row.
    bool EnoughHits() const;
};

// What the walk of a segment hands to the dab routine of a kind at one due position.
struct TDabStep {
    double x = 0.0, y = 0.0;
    // Radius; the round brush leaves its smallest bristle here for the spacing.
    double r = 0.0;
    // Maximum and minimum radius of the call.
    double R = 0.0, Rmin = 0.0;
    uint8_t alpha = 255;
    // Rim supersampling chosen from the direction of motion.
    TParam3 grid;
    // Sample pair of the position and the fraction between them.
    int32_t index = 0;
    double fraction = 0.0;
    // Derived from the brush's options.
    int32_t bristles = 6;
    double edgeInner = 1.0;
    double take = 0.0, refill = 0.0;
    bool newStroke = false;
};

class CMangaBrush {
public:
    // Brush kinds of the renderer. For brush types they equal the type; the others are chosen by
    // the input controller.
    enum : uint8_t {
        kKindPen = 0,
        kKindErase = 1,
        kKindWatercolorDirect = 2,
        kKindAirbrushDirect = 3,
        kKindEdge = 4,
        kKindBlur = 5,
        kKindNothing = 6,
        kKindCopy = 7,
        kKindWatercolor = 8,
        kKindAirbrush = 9,
        kKindDotPen = 10,
        kKindDotErase = 11,
        kKindTexture = 12,
        kKindRound = 13,
        kKindProgram = 14,
        kKindBitmap = 15,
        kKindNone = 16,
    };

    uint8_t kind = kKindNone;
    // 32, 8 or 1; 0 without a target.
    int32_t depth = 0;
    // 32-bit target: the layer tiles, the copy taken when the stroke began, the coverage grids, the
    // colour work grid, the selection mask (canvas coordinates; null without a selection) and the
    // blur output grid.
    CImageTile32* layer32 = nullptr;
    CImageTile32* backup32 = nullptr;
    CImageTile8* coverage32 = nullptr;
    CImageTile8* coverage32b = nullptr;
    CImageTile32* mix32 = nullptr;
    CImageTile8* mask32 = nullptr;
    CImageTile32* blur32 = nullptr;
    // 8-bit target (an 8-bit layer, or the selection mask painted with the selection pen).
    CImageTile8* layer8 = nullptr;
    CImageTile8* backup8 = nullptr;
    CImageTile8* coverage8 = nullptr;
    CImageTile8* coverage8b = nullptr;
    CImageTile8* mask8 = nullptr;
    CImageTile8* blur8 = nullptr;
    // 1-bit target.
    CImageTile1* layer1 = nullptr;
    CImageTile1* backup1 = nullptr;
    CImageTile8* coverage1 = nullptr;
    CImageTile8* coverage1b = nullptr;
    CImageTile8* mask1 = nullptr;

    TPixelLineState pixelLine;
    // Painting keeps the target's alpha and blends colour only.
    uint8_t protectAlpha = 0;
    // Canvas position = layer position + offset; masks and coverage are in canvas coordinates.
    int32_t layerOffsetX = 0;
    int32_t layerOffsetY = 0;
    // Millisecond clock when the stroke began: the seed of the round brush's bristles.
    uint32_t strokeTime = 0;
    // Textures of the texture brush, or null.
    CImage32* kindParam1 = nullptr;
    CImage8* kindParam2 = nullptr;
    CImage1* kindParam3 = nullptr;
    // Last dab position (layer pixels).
    double lastDabX = 0.0;
    double lastDabY = 0.0;
    // Changed rectangle of the previous rendering call; emptied when a stroke begins.
    NRECT strokeRect;
    // End index of the last rendered segment: a segment starting before it begins a new stroke.
    int32_t lastSegmentEnd = 0;
    uint8_t newStroke = 1;

    // Interpreter of the brush script of the current stroke (owned), and whether its file loaded
    // and its top level ran.
    CLuaSandbox* script = nullptr;
    uint8_t scriptReady = 0;
    // The script broke a limit of time or memory since its interpreter was made.
    bool scriptStopped = false;
    // Milliseconds the stroke's script has run in all its calls (kScriptStrokeMilliseconds).
    uint32_t scriptTime = 0;

    // Shape drawing into the target (the polygon fills and DrawDab): the rectangle touched, the
    // anti-aliasing, and scratch grids for targets with a mask or alpha protection (owned).
    NRECT dabRect;
    uint8_t scriptAntiAlias = 1;
    CImageTile32* scratch32 = nullptr;
    CImageTile8* scratch8 = nullptr;
    CImageTile1* scratch1 = nullptr;
    // Stroke direction at the dab (unit length unless zero) and its normal.
    CVector2<double> direction;
    CVector2<double> normal;
    std::vector<CVector2<double>> polygon;
    CBezierPath path;
    uint32_t foreColor = 0xFF000000u;
    uint32_t backColor = 0xFFFFFFFFu;
    int32_t canvasWidth = 1;
    int32_t canvasHeight = 1;
    int32_t canvasDpi = 600;
    // Rotation of the view the stroke is drawn in, radians.
    double canvasAngle = 0.0;
    // What a brush script reads at each dab: the brush width there, its largest and smallest width,
    // the opacity, the values of its ten parameters and the layer offset.
    double scriptWidth = 1.0;
    double scriptWidthMax = 1.0;
    double scriptWidthMin = 0.5;
    double scriptOpaque = 1.0;
    int32_t scriptParams[10] = {};
    int32_t scriptOffsetX = 0;
    int32_t scriptOffsetY = 0;
    // Base point in canvas coordinates; (-1, -1) is none.
    double baseX = -1.0;
    double baseY = -1.0;
    CStringMerge debugText;
    // Why the last script load or call failed (Shift-JIS); empty when it did not.
    std::string scriptError;

    CMangaBrush() = default;
    ~CMangaBrush();
    CMangaBrush(const CMangaBrush&) = delete;
    CMangaBrush& operator=(const CMangaBrush&) = delete;

    void SetKind(uint8_t k) { kind = k; }
    uint8_t GetKind() const { return kind; }
    void SetLayerOffset(int32_t x, int32_t y) {
        layerOffsetX = x;
        layerOffsetY = y;
    }
    void SetProtectAlpha(uint8_t flag) { protectAlpha = flag; }
    void SetKindParams(CImage32* texture32, CImage8* texture8, CImage1* texture1) {
        kindParam1 = texture32;
        kindParam2 = texture8;
        kindParam3 = texture1;
    }
    void MarkStrokeTime();
    void ClearTarget();
    void SetTarget32(CImageTile32* layer, CImageTile32* backup, CImageTile8* coverage, CImageTile8* coverageB,
                     CImageTile32* mix, CImageTile8* mask, CImageTile32* blur);
    void SetTarget8(CImageTile8* layer, CImageTile8* backup, CImageTile8* coverage, CImageTile8* coverageB,
                    CImageTile8* mask, CImageTile8* blur);
    void SetTarget1(CImageTile1* layer, CImageTile1* backup, CImageTile8* coverage, CImageTile8* coverageB,
                    CImageTile8* mask);
    void SetCanvasInfo(int32_t width, int32_t height, int32_t dpi, double angle);
    // Brush scripts (brush_script_host.cpp). BeginScript makes a fresh interpreter loaded with the
    // stroke's script and makes this the brush the script functions work on; EndScript closes it
    // and frees the scratch grids. The queries make and close an interpreter of their own.
    void BeginScript(CBrushStroke& stroke);
    void EndScript();
    bool TestScript(CBrushStroke& stroke);
    bool QueryScriptParam(CBrushStroke& stroke, int32_t index, std::string& caption, int32_t& minimum,
                          int32_t& maximum, int32_t& value);
    bool QueryUseBase(CBrushStroke& stroke, bool& flag);
    // One call of the script's "main" with the dab position and pressure; false when it failed.
    bool CallScriptMain(double x, double y, double pressure);
    // Runs more code in the stroke's interpreter, within its limits; false, with scriptError, when
    // it failed.
    bool RunScriptText(const std::string& text);
    // Appends a line (the text and "\r\n") to debugText while it stays within its limit.
    void AppendScriptDebugLine(const char* text, size_t length);

    // Pixels of the target as brush scripts read and write them (layer coordinates).
    uint32_t GetScriptPixel(int32_t x, int32_t y) const;
    uint8_t GetScriptAlpha(int32_t x, int32_t y) const;
    void SetScriptPixel(int32_t x, int32_t y, int32_t r, int32_t g, int32_t b, int32_t a);

    // Stroke-begin work: the watercolour takes up the colour under the first dab; the last dab
    // position becomes the first point.
    void BeginStroke(CBrushStroke& stroke, const TBrushDrawInfo& info);
    // Renders the newest segment whose neighbours exist (two points behind the pen, three with
    // curves), smoothing its far end first when asked. False when the stroke is too short.
    bool DrawLatestSegment(CBrushStroke& stroke, NRECT& changed, const TBrushDrawInfo& info, bool smoothNow);
    // Renders samples first (inclusive) to last (exclusive) of the stroke into the target and
    // reports the changed rectangle in layer coordinates. True when anything was drawn.
    bool DrawSegment(CBrushStroke& stroke, NRECT& changed, const TBrushDrawInfo& info, int32_t first, int32_t last);

    // Shapes into the current target in a colour and opacity, honouring the selection mask and
    // alpha protection; each grows dabRect.
    void FillPolygon(const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity);
    void FillOutlines(const std::vector<std::vector<CVector2<double>>>& outlines, uint32_t colour, uint8_t opacity);
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity);
    // One round dab into the current target.
    void DrawDab(double x, double y, double r, uint32_t colour, uint8_t opacity, bool hardEdge, double hardness);

private:
    void OpenScript(CBrushStroke& stroke, const TLuaLimits& limits);
    // The interpreter's error becomes scriptError; a broken limit also stops the script for the
    // stroke and is noted in the debug text.
    void NoteScriptFailure();
    // The dab routine of the kind at the target's depth; true when the position counts as drawn.
    bool DrawDabStep(CBrushInfo& brush, const TBrushDrawInfo& info, TDabStep& step);
    void Composite(const CBrushInfo& brush, const TBrushDrawInfo& info, const NRECT& rect);

    // The families (pen_brushes.cpp, blur_copy_brushes.cpp, colour_brushes.cpp).
    bool PenDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step);
    bool EdgeDab(const TBrushDrawInfo& info, const TDabStep& step);
    bool RoundBristles(const TBrushDrawInfo& info, const CBrushInfo& brush, TDabStep& step);
    bool DotLineStep(CBrushStroke& stroke, const TBrushDrawInfo& info, const TDabStep& step, NRECT* box);
    bool BlurDab(const TBrushDrawInfo& info, const TDabStep& step);
    bool CopyDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step);
    void BlurComposite(const CBrushInfo& brush, const NRECT& rect, double R);
    void CompositeCopyStroke32(const CBrushInfo& brush, const NRECT& rect);
    bool AirbrushDab(const TBrushDrawInfo& info, const TDabStep& step, bool buffered);
    bool WatercolorDab(const TBrushDrawInfo& info, CBrushInfo& brush, const TDabStep& step, bool buffered);
    bool TextureDab(const TBrushDrawInfo& info, const CBrushInfo& brush, const TDabStep& step);
    // bitmap_script_brushes.cpp.
    bool BitmapDab(CBrushStroke& stroke, const TBrushDrawInfo& info, const CBrushInfo& brush, TDabStep& step);
    bool ScriptDab(CBrushStroke& stroke, const TBrushDrawInfo& info, const CBrushInfo& brush, TDabStep& step,
                   NRECT& scriptRect);

};

// Bristles of the round brush at the maximum radius R for the density o0 (percent): at least 6,
// at most what the largest brush at full density has (kMaxRoundBristles).
constexpr int32_t kMaxRoundBrushSize = 500;
constexpr int32_t kMaxRoundBristles = 100 * (kMaxRoundBrushSize / 3) / 50;
int32_t RoundBristleCount(int32_t density, double R);
// value at pressure, between its minimum share and its whole.
double MixByPressure(double value, double minRatio, double pressure);
// Appends the 17 x 17 points of a square of side size around (cx, cy), row by row.
void AddSampleGrid(std::vector<CVector2<double>>& points, double cx, double cy, double size);
// Alpha-weighted mean colour with the mean alpha of the grid at the points (truncated); positions
// outside or in absent tiles read 0. 0 when the alphas sum to 0.
uint32_t AverageTileColor32(const CImageTile32& tiles, const std::vector<CVector2<double>>& points);
uint8_t AverageTileValue8(const CImageTile8& tiles, const std::vector<CVector2<double>>& points);

// A copy dab straight into an 8-bit or 1-bit layer that is also its source: every pixel of the disc
// is repainted from the pixel (dx, dy) away, wrapped into the layer, so a stroke can pick up what
// it has just copied. The mask is read at the pixel plus (ox, oy).
void DrawCopyDab8(CImageTile8* layer, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                  int32_t dx, int32_t dy, const TDabParam8& param);
void DrawCopyDab1(CImageTile1* layer, CImageTile8* mask, int32_t ox, int32_t oy, double x, double y, double r,
                  int32_t dx, int32_t dy, const TDabParam8& param);

}  // namespace tavu
