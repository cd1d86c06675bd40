/*
 * Runs one acquisition as a chain of steps on the platform's source manager, with flags that
 * record how far it got: SelectSource needs an open manager, Acquire a selected source. Once the
 * source is open, each return from AcquireFromSource goes through EndSource, and Acquire does the
 * same for an exception. The manager outlives the scan until CloseManager, which the destructor
 * also calls.
 */
#include "formats/images/twain32.h"

#include <exception>

#include "formats/images/twain32_texts.h"
#include "platform/dib_header.h"
#include "widgets/message_box.h"

namespace tavu {

namespace {

void ShowScannerError(const TLanguageText& text) {
    ShowCaptionedMessageBox(nullptr, InLanguage(kScannerErrorCaption), InLanguage(text), kMessageIconWarning,
                            kMessageButtonsOk);
}

void ShowScannerException() {
    ShowCaptionedMessageBox(nullptr, InLanguage(kScannerExceptionCaption), InLanguage(kScannerException),
                            kMessageIconWarning, kMessageButtonsOk);
}

}  // namespace

CTWAIN32::CTWAIN32(int32_t versionMajor, int32_t versionMinor, const std::string& manufacturer,
                   const std::string& productFamily, const std::string& productName, const std::string& versionInfo) {
    identity_.versionMajor = versionMajor;
    identity_.versionMinor = versionMinor;
    identity_.manufacturer = manufacturer;
    identity_.productFamily = productFamily;
    identity_.productName = productName;
    identity_.versionInfo = versionInfo;
}

CTWAIN32::~CTWAIN32() {
    CloseManager();
}

bool CTWAIN32::OpenManager() {
    closed_ = false;
    noSource_ = false;
    manager_ = std::make_unique<platform::ScanSourceManager>();
    if (!manager_->OpenManager()) {
        // Any failure to start counts as no scanner; SelectSource instead asks the manager, to
        // tell a missing device from a cancelled choice.
        noSource_ = true;
        return false;
    }
    managerOpen_ = true;
    return true;
}

bool CTWAIN32::SelectSource() {
    if (!managerOpen_) return false;
    if (!manager_->SelectSource()) {
        noSource_ = manager_->NoSourceFound();
        return false;
    }
    sourceSelected_ = true;
    return true;
}

void CTWAIN32::EndSource() {
    // Undoes EnableSource and OpenSource in reverse order.
    manager_->DisableSource();
    manager_->CloseSource();
}

bool CTWAIN32::Acquire(TTwainImage& image) {
    if (!sourceSelected_) return false;
    image = TTwainImage();
    quitRequested_ = false;
    // The source's dialog and the transfer run the program's events and allocate the picture: what
    // goes wrong in there is reported, and the source is closed all the same.
    try {
        return AcquireFromSource(image);
    } catch (const std::exception&) {
        // A throw may leave a partly filled bitmap. One during the transfer also leaves
        // quitRequested_ false, so AcquireTwainImage shows its own failure box after this one.
        image.dib.clear();
        EndSource();
        ShowScannerException();
        return false;
    }
}

bool CTWAIN32::AcquireFromSource(TTwainImage& image) {
    if (!manager_->OpenSource()) return false;
    switch (manager_->EnableSource()) {
        case platform::ScanEnableResult::TransferReady:
            break;
        case platform::ScanEnableResult::CloseRequest:
            EndSource();
            return false;
        case platform::ScanEnableResult::NothingReady:
            // Without a picture there is nothing to ask the source for: stop here.
            ShowScannerError(kScannerSkipped);
            EndSource();
            return false;
    }
    platform::ScanImageInfo info;
    if (!manager_->GetImageInfo(info)) {
        ShowScannerError(kScannerNoImageInfo);
        EndSource();
        return false;
    }
    image.width = info.width;
    image.height = info.height;
    image.bitsPerPixel = info.bitsPerPixel;
    image.xResolution = info.xResolution;
    image.yResolution = info.yResolution;
    const bool transferred = manager_->TransferNativeImage(image.dib);
    quitRequested_ = manager_->QuitRequested();
    if (!transferred) image.dib.clear();
    // A source that did not know its number of lines before the transfer knows it now.
    platform::DibInfoHeader header;
    // A negative height means the line count was unknown: with -1 from GetImageInfo and 1100 in
    // the bitmap's header, image.height becomes 1100. If the header cannot be read, it stays
    // negative.
    if (transferred && image.height < 0 && platform::ReadDibInfoHeader(image.dib.data(), image.dib.size(), header)) {
        image.height = header.height;
    }
    EndSource();
    return transferred;
}

bool CTWAIN32::FreeDib(std::vector<uint8_t>& dib) {
    if (dib.empty()) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(dib);
    return true;
}

bool CTWAIN32::CloseManager() {
    // Makes the destructor's call do nothing after an explicit close. OpenManager resets the flag.
    if (closed_) return false;
    if (managerOpen_ && manager_) manager_->CloseManager();
    managerOpen_ = false;
    sourceSelected_ = false;
    manager_.reset();
    closed_ = true;
    return true;
}

}  // namespace tavu
