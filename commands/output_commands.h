// Commands of the File and View menus that take the document out of the program or set up the
// canvas grid: printing, a frame from a capture device as a new document, the rasterized document
// as a new document or on the clipboard, and the grid settings. None changes the document.
#pragma once

#include <cstdint>
#include <string>

#include "image/image32.h"
#include "image/image_tile.h"
#include "support/printer_metrics.h"

namespace platform {
class Printer;
}

namespace tavu {

class CMangaEngine;
class CMangaSystem;
struct TBltInfo32;

void CmdPrint();
void CmdCaptureFromDevice();
void CmdRasterToNewImage();
void CmdRasterToClipboard();
void ShowGridSettings();

// Prints the document at the printer's resolution: 256-row bands as they are when the resolutions
// match, else the flattened document scaled strip by strip, each strip as wide as the columns the
// page covers; white bands and strips are not sent.
// False when the print job could not be started or finished.
bool PrintDocument(platform::Printer& printer, CMangaEngine* document, const TPrinterMetrics& metrics,
                   int32_t position);
// A scaled blit from a tile grid into an image (nearest pixel, 16.16 steps); false when the
// clipped blit is empty.
bool StretchBltTileRect32ToImage32(const TBltInfo32& info, CImage32* target, double x, double y, double w,
                                   double h, CImageTile32& source, double sx, double sy, double sw, double sh);
bool StretchBltTile32ToImage32(const TBltInfo32& info, CImage32* target, double x, double y, double w, double h,
                               CImageTile32& source);

// The grid dialog's values into the settings: page 0 pixels (both parse: unit 0, each clamped to
// 5 .. 1000), page 1 centimetres (both parse: unit 1, each clamped to 0.1 .. 100); the emphasis
// interval in both cases.
void ApplyGridSettings(CMangaSystem* settings, int32_t page, const std::string& width, const std::string& height,
                       int32_t emphasis);

}  // namespace tavu
