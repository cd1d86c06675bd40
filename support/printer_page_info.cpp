#include "support/printer_page_info.h"

#include "platform/printer.h"

namespace tavu {

bool TPrinterPageInfo::ReadFromPrinter(platform::Printer& printer) {
    *this = TPrinterPageInfo();
    platform::PrinterDeviceCaps caps;
    if (!printer.GetDeviceCaps(caps) || caps.logPixelsX <= 0 || caps.logPixelsY <= 0) return false;
    dpiX = caps.logPixelsX;
    dpiY = caps.logPixelsY;
    widthPx = caps.physicalWidth;
    heightPx = caps.physicalHeight;
    widthIn = double(widthPx) / dpiX;
    heightIn = double(heightPx) / dpiY;
    widthCm = widthIn * 2.54;
    heightCm = heightIn * 2.54;
    offsetXPx = caps.physicalOffsetX;
    offsetYPx = caps.physicalOffsetY;
    offsetXIn = double(offsetXPx) / dpiX;
    offsetYIn = double(offsetYPx) / dpiY;
    offsetXCm = offsetXIn * 2.54;
    offsetYCm = offsetYIn * 2.54;
    printableWidthPx = int32_t(int64_t(widthPx) - 2 * int64_t(offsetXPx));
    printableHeightPx = int32_t(int64_t(heightPx) - 2 * int64_t(offsetYPx));
    printableWidthIn = widthIn - 2 * offsetXIn;
    printableHeightIn = heightIn - 2 * offsetYIn;
    printableWidthCm = widthCm - 2 * offsetXCm;
    printableHeightCm = heightCm - 2 * offsetYCm;
    return true;
}

}  // namespace tavu
