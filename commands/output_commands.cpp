/*
 * Carries out the commands that print the document, rasterize it to a new document or the
 * clipboard, take a frame from a capture device and set the grid. CmdPrint hands the form's
 * metrics and position first to a memory check and then to PrintDocument, which starts the job,
 * sends the page piece by piece and ends the job. The check and the print must choose alike
 * between the unscaled and the scaled road, so a change to one has to be made in the other. The
 * scaled road draws through the fixed-point stretch from tiles to an image.
 */
#include "commands/output_commands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "commands/canvas_commands.h"
#include "commands/clipboard_failure.h"
#include "commands/clipboard_transfer.h"
#include "commands/command_context.h"
#include "commands/command_host.h"
#include "commands/command_texts.h"
#include "commands/grid_dialog.h"
#include "document/canvas_growth.h"
#include "document/document_growth.h"
#include "document/layer_memory.h"
#include "formats/images/form_capture.h"
#include "formats/images/form_print_out.h"
#include "image/blit_clip.h"
#include "image/blt_info.h"
#include "image/fixed16.h"
#include "image/progress_display.h"
#include "image/row_kernel32.h"
#include "image/tile_blit.h"
#include "image/tile_side.h"
#include "platform/field_number.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_up_down.h"
#include "platform/printer.h"
#include "support/manga_system.h"
#include "widgets/message_box.h"
#include "widgets/wait_cursor.h"

namespace tavu {

namespace {

// Rows sent to the printer at a time. In the unscaled print, band i is placed at y0 + 256 * i, so
// this has to equal the height of the bands that CompositeBandToTiles yields.
constexpr int32_t kBand = 256;

void ShowWarning(const TLanguageText& text) {
    ShowMessageBox(GetCommandHost() ? GetCommandHost()->GetActiveWindow() : nullptr, InLanguage(text),
                   kMessageIconWarning, kMessageButtonsOk);
}

// White means all 32 bits set: a pixel of 0x00ffffff counts as ink, so both print roads need an
// opaque white ground for blank parts to be skipped. An image without pixels counts as white.
bool IsAllWhite(const CImage32& image) {
    const int64_t n = int64_t(image.width) * image.height;
    for (int64_t i = 0; i < n; ++i)
        if (image.pixels[i] != 0xffffffffu) return false;
    return true;
}

// Where the page lies on the printer's paper, in device pixels, at the printer's resolution; and at
// another resolution than the page's, the columns of the printable area it covers: only those are
// sent, the paper staying white beside them.
struct TPrintPlacement {
    double scale = 1;
    int32_t x0 = 0, y0 = 0, width = 0, height = 0;
    int32_t left = 0, right = 0;
};

// Position 1 centres the page; any other value puts it at the printer's offsets. A 300-wide page
// at 600 dpi, printed at 1200 dpi on 1000 printable columns, gets scale 2 and width 600, so
// centred it starts at 500 - 300 = 200. The document's resolution is a divisor, and both callers
// rule out zero first.
TPrintPlacement PlacePrint(const CMangaEngine& doc, const TPrinterMetrics& m, int32_t position) {
    TPrintPlacement p;
    p.scale = double(m.dpiX) / doc.GetDpi();
    p.width = int32_t(doc.width * p.scale);
    p.height = int32_t(doc.height * p.scale);
    p.x0 = m.offsetXPx;
    p.y0 = m.offsetYPx;
    if (position == 1) {
        p.x0 = m.printableWidthPx / 2 - p.width / 2;
        p.y0 = m.printableHeightPx / 2 - p.height / 2;
    }
    const int64_t printable = std::max(m.printableWidthPx, 1);
    p.left = int32_t(std::clamp<int64_t>(p.x0, 0, printable));
    // With left as the lower bound, a page wholly beside the area gives right == left, an empty
    // range rather than a negative width. A centred page of 1200 columns on 1000 has x0 = -100 and
    // gets left 0, right 1000.
    p.right = int32_t(std::clamp<int64_t>(int64_t(p.x0) + p.width, p.left, printable));
    return p;
}

// What printing the page holds beside the document: at the page's own resolution, the band the
// layers are composed into and its picture sent to the printer; at another, the page flattened
// whole at its own size (composed a band at a time), a strip of the columns it covers and a row of
// the page. The printer holds its own work on each picture sent; the progress window keeps what it
// made the first time it shows.
bool AllowPrinting(const CMangaEngine& doc, const TPrinterMetrics& m, int32_t position) {
    // PrintDocument refuses a document without a resolution before it holds anything, so there is
    // no memory to check.
    if (doc.GetDpi() <= 0) return true;
    const int64_t w = doc.width, h = doc.height;
    CGrowthCourse course;
    course.Take(TMemoryUse{ProgressFirstShowBytes()});
    if (m.dpiX == doc.GetDpi()) {
        course.Hold(FlattenBandUse(doc) + TMemoryUse{w * kBand * 4});
        course.Hold(TMemoryUse{platform::PrintedPictureBytes(doc.width, kBand)});
    } else {
        const TPrintPlacement p = PlacePrint(doc, m, position);
        course.Take(TileGridUse(32, w, h, TileGridSlots(w, h), false));
        const int64_t strip = std::max(p.right - p.left, 1);
        const int64_t row = int64_t(TilesFor(doc.width)) * kTileSide * 4;
        course.Hold(FlattenBandUse(doc));
        course.Hold(TMemoryUse{strip * kBand * 4 + row});
        course.Hold(TMemoryUse{platform::PrintedPictureBytes(int32_t(strip), kBand)});
    }
    return AllowDocumentGrowth(doc, course);
}

}  // namespace

bool StretchBltTileRect32ToImage32(const TBltInfo32& info, CImage32* target, double x, double y, double w,
                                   double h, CImageTile32& source, double sx, double sy, double sw, double sh) {
    if (!target->pixels) return false;
    TScaledBltSpan span;
    if (!PlanScaledBlt(int32_t(source.width), int32_t(source.height), target->width, target->height, info.filter,
                       {sx, sy, sw, sh, x, y, w, h}, &span))
        return false;
    if (span.count <= 0) return true;
    std::vector<uint32_t> row(size_t(source.tilesAcross) * CImageTile32::kTileSize);
    const int32_t colStart = span.colStart, count = int32_t(span.count);
    const int32_t start = int32_t(span.xPos), step = int32_t(span.xStep);
    int64_t sy16 = span.yPos;
    // The source position advances in the loop header, so rows skipped by continue keep the later
    // ones in step. At twice the size yStep is half of kFixedOne: from position 0, bias aside,
    // target rows 0, 1, 2, 3 read source rows 0, 0, 1, 1.
    for (int32_t i = span.rowStart; i < span.rowEnd; ++i, sy16 += span.yStep) {
        const int64_t srcRow = (sy16 + span.bias) / kFixedOne;
        // The cast to unsigned turns a negative row into a huge one, so one comparison rejects
        // rows both above and below the target.
        if (srcRow < 0 || srcRow >= source.height || uint32_t(i) >= uint32_t(target->height)) continue;
        if (!source.ReadRowSpan(row.data(), 0, int32_t(srcRow), int32_t(source.width)) &&
            BlendModeSkipsEmptySource(info.mode))
            continue;
        StretchBltSpan32(info, row.data(), target->pixels + int64_t(i) * target->width, colStart, count, start,
                         step);
    }
    return true;
}

bool StretchBltTile32ToImage32(const TBltInfo32& info, CImage32* target, double x, double y, double w, double h,
                               CImageTile32& source) {
    return StretchBltTileRect32ToImage32(info, target, x, y, w, h, source, 0, 0, source.width, source.height);
}

bool PrintDocument(platform::Printer& printer, CMangaEngine* doc, const TPrinterMetrics& m, int32_t position) {
    if (!doc || doc->GetDpi() <= 0) return false;
    const TPrintPlacement p = PlacePrint(*doc, m, position);
    // The job starts first: a printer that writes a file asks for its name here, and the progress
    // window must not stand over that dialog while the user types.
    if (!printer.BeginDoc()) return false;
    CProgressScope progress(false);
    bool ok = true;
    if (p.scale == 1.0) {
        TCompositeOptions options;
        options.background = 0xffffffff;
        CImageTile32 band;
        CImage32 image;
        for (int32_t i = 0; doc->CompositeBandToTiles(&band, i, options); ++i) {
            image.Resize(int32_t(band.width), int32_t(band.height));
            TBltInfo32 copy;
            copy.mode = 0;
            image.Fill(0);
            BltTile32ToImage32(copy, &image, 0, 0, &band);
            if (IsAllWhite(image)) continue;
            ok &= printer.BitBlt(p.x0, p.y0 + kBand * i, image.pixels, image.width, image.height,
                                 int64_t(image.width) * 4);
            ReportProgressStep(GetProgramProgress(), i + 1, 0);
        }
    } else if (p.right > p.left) {
        TCompositeOptions options;
        options.background = 0;
        CImageTile32 flat;
        flat.Resize(doc->width, doc->height);
        doc->FlattenToTiles32(&flat, options, 0, doc->height, GetProgramProgress());
        CImage32 strip;
        strip.Resize(p.right - p.left, kBand);
        TBltInfo32 over;
        over.mode = 12;
        // The <= adds the strip for the rows the division leaves over: 2000 printable rows give 7,
        // so strips 0 to 7 cover 2048.
        for (int32_t s = 0; s <= m.printableHeightPx / kBand; ++s) {
            strip.Fill(0xffffffff);
            // The whole page is placed relative to each strip and clipped by the stretch. A page
            // with y0 = 400 lies at 400 in strip 0, below its 256 rows, and at 144 in strip 1. The
            // result is not looked at, because a strip the page does not reach stays white and is
            // skipped just below.
            StretchBltTile32ToImage32(over, &strip, p.x0 - p.left, p.y0 - kBand * s, flat.width * p.scale,
                                      flat.height * p.scale, flat);
            if (IsAllWhite(strip)) continue;
            ok &= printer.BitBlt(p.left, kBand * s, strip.pixels, strip.width, strip.height,
                                 int64_t(strip.width) * 4);
            ReportProgressStep(GetProgramProgress(), s + 1, 0);
        }
    }
    // A picture the printer refuses does not stop the loops. EndDoc stands first so that the job
    // is closed even then, and ok still carries the failure to the caller.
    return printer.EndDoc() && ok;
}

void CmdPrint() {
    CMangaEvent* c = ActiveCommandController();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    if (!doc) return;
    TFormPrintOut& form = PrintOutForm();
    if (!form.PrepareForDocument(doc)) return;
    // The form outlives the call, so the number of copies chosen last time has to be set back to
    // one.
    form.UpDownNum->SetPosition(1);
    form.UpDownNum->SetEnabled(true);
    form.EditNum->SetEnabled(true);
    if (form.ShowModal() != platform::mrOk) return;
    if (!AllowPrinting(*doc, form.metrics, form.ComboBoxPos->ItemIndex())) return;
    platform::Printer* printer = platform::GetPrinter();
    if (!printer) return;
    printer->SetCopies(form.UpDownNum->Position());
    // A job the user cancelled also comes back as false, but gets no warning.
    if (!PrintDocument(*printer, doc, form.metrics, form.ComboBoxPos->ItemIndex()) && !printer->JobCancelled())
        ShowWarning(kPrintFailed);
}

// Once capturing is on, OK and Cancel both run on to StopCapture; a return added in between would
// leave the capture running.
void CmdCaptureFromDevice() {
    CCommandHost* host = GetCommandHost();
    if (!host) return;
    TFormCapture& form = CaptureForm();
    {
        CWaitCursorScope wait;
        form.StartCapture();
    }
    if (!form.capturing) return;
    if (form.ShowModal() == platform::mrOk && form.frameArrived) {
        CImage32 frame;
        if (frame.Copy(form.frameImage)) {
            // Makes the frame opaque: a captured 0x00123456 becomes 0xff123456.
            frame.PixelOp(1, 0xff000000);
            host->NewDocumentFromImage32(frame, 600, "");
            host->LayoutDocumentWindow();
        }
    }
    CWaitCursorScope wait;
    form.StopCapture();
}

void CmdRasterToNewImage() {
    CCommandHost* host = GetCommandHost();
    if (!host) return;
    CImageTile32 image32;
    CImageTile8 image8;
    int32_t dpi = 600;
    // The new document's layer takes the picture's tiles over: beside the picture it holds the
    // layer's levels and the canvas, and its window the picture it draws its view into.
    const int32_t depth = RasterizeDocument(
        &image32, &image8, &dpi, [host](int32_t d, int64_t w, int64_t h, CGrowthCourse* course) {
            const int bits = d == 32 ? 32 : 8;
            course->Take(PictureDocumentBytes(d == 32 ? CMangaLayer::kKind32 : CMangaLayer::kKind8, w, h) -
                         TileGridBytes(bits, w, h, TileGridSlots(w, h), false));
            course->Take(host->NewWindowBytes());
        });
    // The tiles are moved out, so the pictures must not be read after this. With a depth other
    // than 32 or 8 no document is opened.
    if (depth == 32)
        host->NewDocumentFromTiles32(std::move(image32), dpi);
    else if (depth == 8)
        host->NewDocumentFromTiles8(std::move(image8), dpi);
}

void CmdRasterToClipboard() {
    CImageTile32 image32;
    CImageTile8 image8;
    int32_t dpi = 600;
    const int32_t depth = RasterizeDocument(
        &image32, &image8, &dpi, [](int32_t d, int64_t w, int64_t h, CGrowthCourse* course) {
            course->Take(ClipboardPictureBytes(int32_t(w), int32_t(h), d));
        });
    if (depth == -1) return;
    CWaitCursorScope wait;
    const bool ok = depth == 32 ? CopyTile32ToClipboard(image32) : CopyTile8ToClipboard(image8);
    if (!ok) ShowClipboardFailure(GetCommandHost() ? GetCommandHost()->GetActiveWindow() : nullptr);
}

void ApplyGridSettings(CMangaSystem* s, int32_t page, const std::string& width, const std::string& height,
                       int32_t emphasis) {
    if (page == 0) {
        int32_t w, h;
        // Nothing is assigned until both fields have parsed, so a width of 12 beside a height of x
        // leaves the unit and both sizes alone.
        if (platform::ReadFieldInteger(width, &w) && platform::ReadFieldInteger(height, &h)) {
            s->gridUnit = 0;
            s->gridPixelX = std::clamp(w, 5, 1000);
            s->gridPixelY = std::clamp(h, 5, 1000);
        }
    } else {
        double w, h;
        if (platform::ReadFieldReal(width, &w) && platform::ReadFieldReal(height, &h)) {
            s->gridUnit = 1;
            s->gridCmX = std::clamp(w, 0.1, 100.0);
            s->gridCmY = std::clamp(h, 0.1, 100.0);
        }
    }
    s->gridZoom = emphasis;
}

// Settings change only through Store after OK, but the canvas is redrawn after Cancel too, as long
// as there is a host and a document.
void ShowGridSettings() {
    CCommandHost* host = GetCommandHost();
    CMangaEvent* c = ActiveCommandController();
    CMangaEngine* doc = c ? DocumentOf(*c) : nullptr;
    CMangaSystem* settings = host ? host->GetSettings() : nullptr;
    if (settings) {
        TFormGridSet& form = GridSetForm();
        form.Load(*settings);
        if (form.ShowModal() == platform::mrOk) form.Store(settings);
    }
    if (host && doc) host->RedrawCanvas();
}

}  // namespace tavu
