// The application settings record: one per main window; every document keeps a pointer to it.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

class CMangaEngine;

class CMangaSystem {
public:
    // Provenance of the last clipboard copy, never stored: the top-left corner of the copied
    // area (0, 0 for a whole layer) and the document it came from, only compared.
    int32_t copyX = 0;
    int32_t copyY = 0;
    const CMangaEngine* copySource = nullptr;
    // The copied document's resolution, which a document made from the clipboard takes.
    int32_t copyDpi = 600;
    void SetDpi(int32_t dpi) { copyDpi = dpi > 0 ? dpi : 600; }

    // The file-dialog filters ("description|patterns|..."): every document and picture the program
    // opens, and the pictures an image object can take. Each begins with message 101.
    std::string GetOpenFilter() const;
    std::string GetImageOpenFilter() const;
    // The extension with its dot, compared exactly: callers lower-case it first.
    static bool IsOpenableExtension(const std::string& ext);
    static bool IsSavableExtension(const std::string& ext);
    // Side in pixels of the square box layer thumbnails are fitted into; fixed for the run.
    int32_t layerThumbSize = 50;

    // What the canvas views show ("MainWindow" keys of config.xml where a key exists).
    // Bitmap-priority display (composed from mip levels, then turned and scaled) when set,
    // vector-priority display (composed at the exact zoom) when clear; loading the settings sets it.
    uint8_t newView = 0;
    uint8_t activeEmphasis = 0;
    uint8_t checkerBG = 1;
    uint8_t selectOutline = 1;  // the marching ants; no key
    uint8_t quickMask = 0;      // the selection is edited as a quick mask; no key
    uint32_t quickMaskColor = 0xFFFF0000u;
    uint8_t quickMaskAlpha = 96;
    // 1 outline only, 2 colour only, 3 both ("SelectAnts", "SelectColor").
    int32_t selectDisplayMode = 1;
    uint32_t selectColorValue = 0xFF0000FFu;
    uint8_t selectColorAlpha = 96;
    uint8_t rulerShow = 1;
    uint8_t rotAA = 0;
    uint8_t skipGrid = 0;
    uint8_t zoomCenter = 0;
    uint8_t marginScroll = 1;   // scrolling reuses a margin picture; no key
    uint8_t cursorOverlay = 1;  // the brush cursor is drawn over the picture; no key
    int32_t frameMarginX = 2;
    int32_t frameMarginY = 6;
    int32_t frameMarginUnit = 0;  // 0 millimetres, 1 pixels
    uint8_t gridShow = 1;
    int32_t gridUnit = 1;  // 0 pixels, 1 centimetres
    int32_t gridPixelX = 100;
    int32_t gridPixelY = 100;
    double gridCmX = 1.0;
    double gridCmY = 1.0;
    // Shape tools round their points to the grid (grid shape mode only).
    uint8_t gridSnap = 0;
    uint8_t gridZoomEnabled = 1;
    int32_t gridZoom = 8;
    // Preferences of the main window's menus ("FitZoom", "LayerPreview", "BrushsizeShow",
    // "ViewRotDeg"): a new document larger than its window is shown reduced to fit, the layer
    // window previews the layer under the pointer, the brush outline follows the pointer, and the
    // rotation keys turn the view by this many degrees.
    uint8_t fitZoom = 0;
    uint8_t layerPreview = 0;
    uint8_t brushSizeShow = 0;
    int32_t viewRotationStep = 30;
    // The brush tools paint into the active selection's mask (the tool palette sets it for the
    // selection pen and eraser): mode 0 pen, 1 eraser.
    uint8_t selectPen = 0;
    int32_t selectPenMode = 0;

    // The program-wide binarisation of 1-bit layers (filters' CDither is built from these): style 0
    // halftone dots, 1 threshold 128, 2 Bayer 4 x 4, 3 horizontal lines, 4 vertical lines; the dot
    // screen's line count and the resolution it was set up at.
    int32_t ditherStyle = 0;
    int32_t ditherLines = 60;
    int32_t ditherDpi = 600;

    // Where a paste into the document lands: the copied position when the document is the one
    // copied from, so a block pasted back lands where it was taken; else the top-left corner.
    void GetPasteOrigin(int32_t* x, int32_t* y, const CMangaEngine* document) const;
    int32_t GetLayerThumbSize() const { return layerThumbSize; }
};

// The system's menu-bar colour as an opaque 0xAARRGGBB word: the background of custom-drawn panel
// areas.
uint32_t GetMenuBarColor();

}  // namespace tavu
