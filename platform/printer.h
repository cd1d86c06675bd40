// The printer object: the list of printers and the current one, its page geometry, the number of
// copies, and a print job into which 32-bit pictures are copied at device-pixel positions. Device
// coordinates start at the top-left of the printable area, as on the printers the print code was
// written for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The device capabilities the print code reads, in device pixels.
struct PrinterDeviceCaps {
    int32_t logPixelsX = 0, logPixelsY = 0;            // resolution, dots per inch
    int32_t physicalWidth = 0, physicalHeight = 0;     // the paper
    int32_t physicalOffsetX = 0, physicalOffsetY = 0;  // unprintable margin at the left and top
};

class Printer {
public:
    virtual ~Printer() = default;
    // Names of the printers (Shift-JIS, as the program shows them; a printer whose name has no
    // Shift-JIS form is not listed) and the index of the current one in that list (-1: none).
    virtual std::vector<std::string> PrinterNames() = 0;
    virtual int PrinterIndex() = 0;
    virtual bool GetDeviceCaps(PrinterDeviceCaps& caps) = 0;
    virtual void SetCopies(int copies) = 0;
    virtual int Copies() = 0;
    // A print job: BeginDoc, any number of BitBlt, EndDoc. False when the job cannot start, a
    // copy is made outside a job, or the job fails to finish.
    virtual bool BeginDoc() = 0;
    virtual bool Printing() const = 0;
    // Copies width x height pixels (0xAARRGGBB words, top row first, rows strideBytes apart; the
    // alpha byte is ignored, as printers ignore it) with its top-left corner at (x, y).
    virtual bool BitBlt(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                        int64_t strideBytes) = 0;
    virtual bool EndDoc() = 0;
    // The last BeginDoc failed because the user declined (a file dialog of a printer that writes
    // files was cancelled): not a failure to report.
    virtual bool JobCancelled() const { return false; }
};

// The program's printer object: the system's current printer (on a system without printers, one that
// writes PDF files and asks for the file as a job starts); null only without a running application
// and without a printer installed for tests.
Printer* GetPrinter();

// What a print job holds beside the picture while it takes one of width x height (BitBlt): the
// system's printing copies the picture, packs its colours and compresses them for the page, all at
// once. The most it holds, for a picture that does not compress.
int64_t PrintedPictureBytes(int32_t width, int32_t height);

// Replaces the printer object (tests: a PDF or a fake printer); null returns to the system's.
// The caller keeps ownership.
void SetPrinterForTesting(Printer* printer);

// The system's print dialog on the current printer (it offers printing into a PDF file); false when
// cancelled or without a printer.
bool ShowPrintSetupDialog();

// A printer that writes each job into one PDF file (a file-system path, UTF-8): paper of the
// given size in millimetres, equal margins on all sides, at dpi dots per inch.
std::unique_ptr<Printer> CreatePdfPrinter(const std::string& pathUtf8, int dpi, double paperWidthMm,
                                          double paperHeightMm, double marginMm);

// A printer that records what is sent to it, for tests of the print code.
class FakePrinter : public Printer {
public:
    struct Blit {
        int32_t x, y, width, height;
        std::vector<uint32_t> pixels;  // width x height, rows packed
    };
    std::vector<std::string> names = {"Fake Printer"};
    PrinterDeviceCaps caps;
    bool beginOk = true;
    int copies = 1;
    int jobs = 0;
    std::vector<Blit> blits;

    std::vector<std::string> PrinterNames() override { return names; }
    int PrinterIndex() override { return names.empty() ? -1 : 0; }
    bool GetDeviceCaps(PrinterDeviceCaps& out) override {
        out = caps;
        return true;
    }
    void SetCopies(int n) override { copies = n; }
    int Copies() override { return copies; }
    bool BeginDoc() override;
    bool Printing() const override { return printing_; }
    bool BitBlt(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                int64_t strideBytes) override;
    bool EndDoc() override;

private:
    bool printing_ = false;
};

}  // namespace platform
