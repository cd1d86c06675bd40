// The printer object over QPrinter.
#include <QApplication>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

#include "platform/fs_path.h"
#include "platform/printer.h"
#include "platform/qt_text.h"
#include "platform/services_file_dialog.h"

namespace platform {

namespace {

// A printer name in the program's Shift-JIS; empty when it has none.
std::string Sjis(const QString& name) {
    std::string sjis;
    return FromQStringExact(name, sjis) ? sjis : std::string();
}

// The resolution of a printer that writes PDF files, unless a test asks for another: what the
// system's own PDF printers report, and enough for print work without pages of a gigabyte.
constexpr int kPdfDpi = 600;

class QtPrinter : public Printer {
public:
    // The system's printer (its default one), or a PDF file when a path is given. A system without
    // printers prints into PDF files, asking for the file when a job starts.
    explicit QtPrinter(const QString& pdfPath = QString()) : printer_(QPrinter::HighResolution) {
        // Device coordinates start at the printable area, as the print code expects.
        printer_.setFullPage(false);
        if (!pdfPath.isEmpty() || QPrinterInfo::availablePrinterNames().isEmpty()) {
            printer_.setOutputFormat(QPrinter::PdfFormat);
            printer_.setOutputFileName(pdfPath);
            printer_.setResolution(kPdfDpi);
        }
    }

    QPrinter& Device() { return printer_; }
    void SetPdfDpi(int dpi) {
        pdfDpi_ = dpi;
        printer_.setResolution(dpi);
    }

    std::vector<std::string> PrinterNames() override {
        std::vector<std::string> names;
        for (const QString& n : ListedNames()) names.push_back(Sjis(n));
        return names;
    }

    int PrinterIndex() override {
        if (Pdf()) return ListedNames().isEmpty() ? -1 : 0;
        return int(ListedNames().indexOf(printer_.printerName()));
    }

    bool GetDeviceCaps(PrinterDeviceCaps& caps) override {
        caps = PrinterDeviceCaps();
        KeepPdfResolution();
        const int dpi = printer_.resolution();
        const QRectF paper = printer_.paperRect(QPrinter::DevicePixel);
        const QRectF page = printer_.pageRect(QPrinter::DevicePixel);
        if (dpi <= 0 || paper.isEmpty()) return false;
        caps.logPixelsX = caps.logPixelsY = dpi;
        caps.physicalWidth = int32_t(std::lround(paper.width()));
        caps.physicalHeight = int32_t(std::lround(paper.height()));
        caps.physicalOffsetX = int32_t(std::lround(page.left() - paper.left()));
        caps.physicalOffsetY = int32_t(std::lround(page.top() - paper.top()));
        return true;
    }

    void SetCopies(int copies) override { printer_.setCopyCount(copies < 1 ? 1 : copies); }
    int Copies() override { return printer_.copyCount(); }

    bool BeginDoc() override {
        cancelled_ = false;
        if (painter_.isActive()) return false;
        KeepPdfResolution();
        // A PDF printer without a file asks for one, as the system's PDF printers do, and forgets it
        // after the job.
        askedForFile_ = false;
        if (Pdf() && printer_.outputFileName().isEmpty()) {
            TFileDialog dialog;
            dialog.save = true;
            dialog.filter = "PDF (*.pdf)|*.pdf";
            dialog.defaultExt = "pdf";
            std::string utf8;
            if (!dialog.Execute(nullptr) || !SjisPathToSystem(dialog.fileName, &utf8)) {
                cancelled_ = true;
                return false;
            }
            printer_.setOutputFileName(QString::fromUtf8(utf8.c_str()));
            askedForFile_ = true;
        }
        if (painter_.begin(&printer_)) {
            // Screen tones and line art survive only without lossy compression of the bands.
            painter_.setRenderHint(QPainter::LosslessImageRendering);
            return true;
        }
        ForgetAskedFile();
        return false;
    }
    bool Printing() const override { return painter_.isActive(); }

    bool BitBlt(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                int64_t strideBytes) override {
        if (!painter_.isActive() || pixels == nullptr || width <= 0 || height <= 0 ||
            strideBytes < int64_t(width) * 4)
            return false;
        // RGB32 reads the words as they are and ignores the alpha byte.
        const QImage image(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(strideBytes),
                           QImage::Format_RGB32);
        painter_.drawImage(QPoint(x, y), image);
        return true;
    }

    bool EndDoc() override {
        const bool ok = painter_.isActive() && painter_.end();
        ForgetAskedFile();
        return ok;
    }

    bool JobCancelled() const override { return cancelled_; }

private:
    bool Pdf() const { return printer_.outputFormat() == QPrinter::PdfFormat; }

    // The print dialog may switch the printer to a PDF file and back; a PDF keeps its resolution.
    void KeepPdfResolution() {
        if (Pdf() && printer_.resolution() != pdfDpi_) printer_.setResolution(pdfDpi_);
    }

    void ForgetAskedFile() {
        if (askedForFile_) printer_.setOutputFileName(QString());
        askedForFile_ = false;
    }

    // The printers the program can name: one whose name has no Shift-JIS form cannot be shown or
    // chosen, so it is left out (the current printer's index then is -1). A PDF printer is named
    // after its file, or "PDF" until it has one.
    QStringList ListedNames() const {
        QStringList listed;
        QStringList all = QPrinterInfo::availablePrinterNames();
        if (Pdf())
            all = QStringList{printer_.outputFileName().isEmpty() ? QStringLiteral("PDF") : printer_.outputFileName()};
        for (const QString& n : all)
            if (!Sjis(n).empty()) listed.push_back(n);
        return listed;
    }

    QPrinter printer_;
    QPainter painter_;
    int pdfDpi_ = kPdfDpi;
    bool cancelled_ = false;
    bool askedForFile_ = false;
};

Printer*& InstalledPrinter() {
    static Printer* printer = nullptr;
    return printer;
}

// The system printer, made once when first asked for and kept for the program's run, so the
// choice made in the print dialog stays.
QtPrinter* SystemPrinter() {
    static QtPrinter* printer = nullptr;
    if (printer == nullptr && QApplication::instance() != nullptr) printer = new QtPrinter;
    return printer;
}

}  // namespace

int64_t PrintedPictureBytes(int32_t width, int32_t height) {
    // Qt's PDF output, which printing goes through, takes its own copy of the picture (4 bytes a
    // pixel), its colours packed (3) and their compressed form (as large, for noise): measured at
    // 8.2 bytes a pixel, counted at 9 with the compressor's slack.
    return int64_t(std::max(width, 0)) * std::max(height, 0) * 9;
}

Printer* GetPrinter() {
    if (InstalledPrinter() != nullptr) return InstalledPrinter();
    return SystemPrinter();
}

void SetPrinterForTesting(Printer* printer) {
    InstalledPrinter() = printer;
}

bool ShowPrintSetupDialog() {
    QtPrinter* printer =
        InstalledPrinter() != nullptr ? dynamic_cast<QtPrinter*>(InstalledPrinter()) : SystemPrinter();
    if (printer == nullptr || QApplication::instance() == nullptr) return false;
    QPrintDialog dialog(&printer->Device(), QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<Printer> CreatePdfPrinter(const std::string& pathUtf8, int dpi, double paperWidthMm,
                                          double paperHeightMm, double marginMm) {
    auto printer = std::make_unique<QtPrinter>(QString::fromStdString(pathUtf8));
    QPrinter& p = printer->Device();
    printer->SetPdfDpi(dpi);
    p.setPageSize(QPageSize(QSizeF(paperWidthMm, paperHeightMm), QPageSize::Millimeter, QString(),
                            QPageSize::ExactMatch));
    p.setPageMargins(QMarginsF(marginMm, marginMm, marginMm, marginMm), QPageLayout::Millimeter);
    return printer;
}

}  // namespace platform
