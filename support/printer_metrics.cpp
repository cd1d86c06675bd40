#include "support/printer_metrics.h"

#include "platform/printer.h"

namespace tavu {

bool GetPrinterMetrics(platform::Printer& printer, TPrinterMetrics* metrics) {
    *metrics = TPrinterMetrics();
    TPrinterMetrics& m = *metrics;
    platform::PrinterDeviceCaps caps;
    if (!printer.GetDeviceCaps(caps) || caps.logPixelsX <= 0 || caps.logPixelsY <= 0) return false;
    m.dpiX = caps.logPixelsX;
    m.dpiY = caps.logPixelsY;
    m.widthPx = caps.physicalWidth;
    m.heightPx = caps.physicalHeight;
    m.widthIn = double(m.widthPx) / m.dpiX;
    m.heightIn = double(m.heightPx) / m.dpiY;
    m.widthCm = m.widthIn * 2.54;
    m.heightCm = m.heightIn * 2.54;
    m.offsetXPx = caps.physicalOffsetX;
    m.offsetYPx = caps.physicalOffsetY;
    m.offsetXIn = double(m.offsetXPx) / m.dpiX;
    m.offsetYIn = double(m.offsetYPx) / m.dpiY;
    m.offsetXCm = m.offsetXIn * 2.54;
    m.offsetYCm = m.offsetYIn * 2.54;
    m.printableWidthPx = int32_t(int64_t(m.widthPx) - 2 * int64_t(m.offsetXPx));
    m.printableHeightPx = int32_t(int64_t(m.heightPx) - 2 * int64_t(m.offsetYPx));
    m.printableWidthIn = m.widthIn - 2 * m.offsetXIn;
    m.printableHeightIn = m.heightIn - 2 * m.offsetYIn;
    m.printableWidthCm = m.widthCm - 2 * m.offsetXCm;
    m.printableHeightCm = m.heightCm - 2 * m.offsetYCm;
    return true;
}

}  // namespace tavu
