/*
 * Drives one acquisition from opening the driver to the finished bitmap, and supplies the default
 * driver, dialogs, event pump and quit check. A set of flags records how far the acquisition has
 * come, and a step called too early fails without reaching the device. Enabling the source already
 * starts the first frame, so the transfer begins by reading and starts only the frames after it.
 * The blocks it reads are gathered per frame or per colour and handed to BuildScanDib. Closing
 * undoes the steps in reverse: cancel, close the device, leave the driver.
 */
#include <QCoreApplication>

#include <algorithm>
#include <utility>

#include "platform/app_application.h"
#include "platform/scanner.h"

namespace platform {

namespace {

// Bytes asked for in one read. The pump runs after each block, so a larger block means longer
// waits between event handling.
constexpr int32_t kReadBlock = 64 * 1024;
constexpr int64_t kMaxFrameBytes = 0x7FFFFFFF;
// A device that keeps answering with nothing is given up after this many answers in a row.
constexpr int32_t kMaxEmptyReads = 10000;

// Kept while the program runs: the next acquisition offers the same source and settings.
std::string& LastSourceName() {
    static std::string name;
    return name;
}
ScanSettings& LastSettings() {
    static ScanSettings settings;
    return settings;
}

// Empty until a factory is installed. As a function-local static it is built on first use, so
// static initialisers elsewhere may install one at any time.
ScannerDriverFactory& DriverFactory() {
    static ScannerDriverFactory factory;
    return factory;
}
ScanDialogsFactory& DialogsFactory() {
    static ScanDialogsFactory factory;
    return factory;
}

// The default pump; it does nothing where no Qt application exists, so a transfer can run without
// one.
void ProcessEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

bool ProgramQuitting() {
    return Application().Terminated();
}

}  // namespace

// Installing an empty function brings the default driver back, as CreateScannerDriver tests for it
// at each call.
void SetScannerDriverFactory(ScannerDriverFactory factory) {
    DriverFactory() = std::move(factory);
}
std::unique_ptr<ScannerDriver> CreateScannerDriver() {
    return DriverFactory() ? DriverFactory()() : CreateSaneScannerDriver();
}
void SetScanDialogsFactory(ScanDialogsFactory factory) {
    DialogsFactory() = std::move(factory);
}
std::unique_ptr<ScanDialogs> CreateScanDialogs() {
    return DialogsFactory() ? DialogsFactory()() : CreateQtScanDialogs();
}

ScanSourceManager::ScanSourceManager() : ScanSourceManager(CreateScannerDriver(), CreateScanDialogs()) {}

ScanSourceManager::ScanSourceManager(std::unique_ptr<ScannerDriver> driver,
                                     std::unique_ptr<ScanDialogs> dialogs)
    : driver_(std::move(driver)), dialogs_(std::move(dialogs)), pump_(ProcessEvents), quitting_(ProgramQuitting) {}

ScanSourceManager::~ScanSourceManager() {
    CloseManager();
}

bool ScanSourceManager::OpenManager() {
    // Cleared even when Init then fails, so the CloseManager that follows a failed opening still
    // answers true once.
    closed_ = false;
    if (managerOpen_) return true;
    if (!driver_ || !driver_->Init()) return false;
    managerOpen_ = true;
    return true;
}

bool ScanSourceManager::SelectSource() {
    noSource_ = false;
    if (!managerOpen_ || !dialogs_) return false;
    std::vector<ScanSource> sources;
    if (!driver_->ListDevices(sources) || sources.empty()) {
        noSource_ = true;
        return false;
    }
    // The last source is found by its device name. If it is gone, row 0 is preselected; if a name
    // occurs twice, the later one wins.
    int index = 0;
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i].name == LastSourceName()) index = int(i);
    // The index is checked again because any ScanDialogs implementation may have set it. On
    // failure the earlier selection stays in force.
    if (!dialogs_->ChooseSource(sources, index) || index < 0 || size_t(index) >= sources.size()) return false;
    source_ = sources[size_t(index)];
    LastSourceName() = source_.name;
    sourceSelected_ = true;
    return true;
}

bool ScanSourceManager::OpenSource() {
    if (!managerOpen_ || !sourceSelected_) return false;
    // Opening again first releases the device already held.
    CloseSource();
    sourceOpen_ = driver_->Open(source_.name);
    return sourceOpen_;
}

ScanEnableResult ScanSourceManager::EnableSource() {
    // An open source implies that a driver and dialogs exist: opening needs a selection, and
    // SelectSource makes one only with both present. That is why neither is tested below.
    if (!sourceOpen_) return ScanEnableResult::NothingReady;
    DisableSource();
    // The dialog starts from the settings last accepted. They are remembered as soon as the user
    // accepts, even if the device then refuses them; closing the dialog leaves them alone.
    settings_ = LastSettings();
    if (!dialogs_->AskSettings(source_, settings_)) return ScanEnableResult::CloseRequest;
    LastSettings() = settings_;
    if (!driver_->Configure(settings_)) return ScanEnableResult::NothingReady;
    started_ = driver_->Start();
    if (!started_) return ScanEnableResult::NothingReady;
    // Asked only after the start, since SANE guarantees exact parameters only then. If they cannot
    // be had, the started scan is cancelled so the device is not left running.
    if (!driver_->GetParameters(parameters_)) {
        DisableSource();
        return ScanEnableResult::NothingReady;
    }
    return ScanEnableResult::TransferReady;
}

bool ScanSourceManager::GetImageInfo(ScanImageInfo& info) {
    info = ScanImageInfo();
    if (!started_) return false;
    const ScanParameters& p = parameters_;
    // The depths and bit counts here must agree with BuildScanDib, or the announced image would
    // differ from the one transferred: 16-bit grey is reported as 8 bits, 16-bit colour as 24.
    if (p.pixelsPerLine <= 0 || (p.depth != 1 && p.depth != 8 && p.depth != 16)) return false;
    switch (p.kind) {
        case ScanFrameKind::Gray:
            info.bitsPerPixel = p.depth == 1 ? 1 : 8;
            break;
        case ScanFrameKind::Rgb:
        case ScanFrameKind::Red:
        case ScanFrameKind::Green:
        case ScanFrameKind::Blue:
            if (p.depth == 1) return false;
            info.bitsPerPixel = 24;
            break;
        case ScanFrameKind::Other:
            return false;
    }
    info.width = p.pixelsPerLine;
    info.height = p.lines;
    const double resolution = driver_->Resolution();
    info.xResolution = info.yResolution = ToScanFix32(resolution);
    return true;
}

// Reads frames until the driver marks one as last, at most three. It does not end the scan itself,
// whatever the outcome: started_ stays set until DisableSource cancels.
bool ScanSourceManager::TransferNativeImage(std::vector<uint8_t>& dib) {
    dib.clear();
    quitRequested_ = false;
    if (!started_) return false;
    // Three-pass devices send red, green and blue as frames of their own; they are put in that
    // order whatever order they come in.
    std::vector<std::vector<uint8_t>> frames(1);
    std::vector<std::vector<uint8_t>> passes(3);
    std::vector<bool> passSeen(3, false);
    ScanParameters p = parameters_;
    ScanParameters first = p;
    int32_t rows = -1;
    for (int frame = 0; frame < 3; ++frame) {
        if (frame > 0) {
            if (!driver_->Start() || !driver_->GetParameters(p)) return false;
            // BuildScanDib gets one layout for all frames, so a later pass of another width, row
            // length or depth could not be read with it.
            if (p.pixelsPerLine != first.pixelsPerLine || p.bytesPerLine != first.bytesPerLine ||
                p.depth != first.depth)
                return false;
        }
        if (p.bytesPerLine <= 0) return false;
        int pass = -1;
        if (p.kind == ScanFrameKind::Red) pass = 0;
        if (p.kind == ScanFrameKind::Green) pass = 1;
        if (p.kind == ScanFrameKind::Blue) pass = 2;
        // Colour passes and single-frame pictures do not mix. A first frame of kind Other is
        // refused here as well: it has no pass, yet is neither Gray nor Rgb.
        if ((pass < 0) != (first.kind == ScanFrameKind::Gray || first.kind == ScanFrameKind::Rgb))
            return false;
        std::vector<uint8_t>& data = pass < 0 ? frames[0] : passes[size_t(pass)];
        if (pass >= 0) passSeen[size_t(pass)] = true;
        data.clear();
        // A device that announced its lines may send no more than they hold; one that did not is
        // held to the largest frame a picture can take.
        const int64_t announced = p.lines >= 0 ? int64_t(p.lines) * p.bytesPerLine : -1;
        if (announced > kMaxFrameBytes) return false;
        const int64_t limit = announced >= 0 ? announced : kMaxFrameBytes;
        if (announced > 0) data.reserve(size_t(announced));
        int32_t emptyReads = 0;
        for (;;) {
            const size_t at = data.size();
            // Grows the buffer by a full block, lets the driver write into it, then cuts it back
            // to what arrived: 65536 bytes held and 1000 received leave 66536.
            data.resize(at + size_t(kReadBlock));
            int32_t got = 0;
            const ScanReadStatus status = driver_->Read(data.data() + at, kReadBlock, got);
            data.resize(at + size_t(status == ScanReadStatus::Data && got > 0 ? got : 0));
            // Tested after each read, so at most one block is held beyond the limit. With 0
            // announced lines a single byte already fails.
            if (status == ScanReadStatus::Error || int64_t(data.size()) > limit) return false;
            if (status == ScanReadStatus::End) break;
            // Any data resets the count, so a slow device is not given up as long as something
            // arrives now and then.
            emptyReads = data.size() == at ? emptyReads + 1 : 0;
            if (emptyReads > kMaxEmptyReads) return false;
            if (pump_) pump_();
            // The program is closing: the scan stops, and the request to close stays for the loop
            // to act on.
            if (quitting_ && quitting_()) {
                quitRequested_ = true;
                return false;
            }
        }
        // Only whole rows count; a device that stops early gives the rows it sent.
        int32_t complete = int32_t(int64_t(data.size()) / p.bytesPerLine);
        if (p.lines >= 0 && complete > p.lines) complete = p.lines;
        // The shortest pass decides the height: 100, 98 and 100 rows give 98, so no pass is read
        // past its end.
        rows = rows < 0 ? complete : std::min(rows, complete);
        if (p.lastFrame) break;
    }
    if (first.kind != ScanFrameKind::Gray && first.kind != ScanFrameKind::Rgb) {
        // Three frames are not enough by themselves: red, red, blue leaves green unseen and fails.
        if (!passSeen[0] || !passSeen[1] || !passSeen[2]) return false;
        // BuildScanDib knows a three-pass picture by the kind Red, so it is set even when green or
        // blue came first.
        first.kind = ScanFrameKind::Red;
        frames = std::move(passes);
    }
    return BuildScanDib(first, frames, rows, driver_->Resolution(), dib);
}

void ScanSourceManager::DisableSource() {
    if (started_) driver_->Cancel();
    started_ = false;
}

void ScanSourceManager::CloseSource() {
    DisableSource();
    if (sourceOpen_) driver_->Close();
    sourceOpen_ = false;
}

// The first call answers true even if the manager was never opened; a second one without an
// OpenManager between answers false. The selection is dropped, but the remembered source name
// stays for the next chooser.
bool ScanSourceManager::CloseManager() {
    if (closed_) return false;
    CloseSource();
    if (managerOpen_) driver_->Exit();
    managerOpen_ = false;
    sourceSelected_ = false;
    closed_ = true;
    return true;
}

}  // namespace platform
