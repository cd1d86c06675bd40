// Scanners and cameras that deliver one still picture. The steps keep the order of the scanner
// protocol the program's acquisition code was written for: open the source manager, let the user
// select a source, open it, enable it (its settings dialog: the user scans or closes it), read the
// image information, transfer the image as a packed device-independent bitmap, disable and close
// the source, close the manager.
//
// The devices are reached through a ScannerDriver: SANE on this system, a fake in tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Texts in Shift-JIS, as the program holds text.
struct ScanSource {
    std::string name;  // the driver's device name, used to open it
    std::string vendor, model, type;
};

enum class ScanColorMode { Lineart, Gray, Color };

struct ScanSettings {
    ScanColorMode mode = ScanColorMode::Color;
    int resolution = 300;  // dots per inch
};

// What the driver reports of the frame about to be read (the fields of SANE's parameters).
enum class ScanFrameKind { Gray, Rgb, Red, Green, Blue, Other };
struct ScanParameters {
    ScanFrameKind kind = ScanFrameKind::Gray;
    bool lastFrame = true;
    int32_t bytesPerLine = 0;
    int32_t pixelsPerLine = 0;
    int32_t lines = -1;  // -1: not known until the end of the frame
    int32_t depth = 8;   // bits per sample: 1, 8 or 16
};

enum class ScanReadStatus { Data, End, Error };

// The device side: one implementation per system, and a fake.
class ScannerDriver {
public:
    virtual ~ScannerDriver() = default;
    virtual bool Init() = 0;
    virtual void Exit() = 0;
    virtual bool ListDevices(std::vector<ScanSource>& devices) = 0;
    virtual bool Open(const std::string& name) = 0;
    // Applies the settings as far as the device allows; false when it refuses them outright.
    virtual bool Configure(const ScanSettings& settings) = 0;
    // Starts the next frame.
    virtual bool Start() = 0;
    virtual bool GetParameters(ScanParameters& parameters) = 0;
    // The resolution in force, dots per inch (may have a fraction); 0 when unknown.
    virtual double Resolution() = 0;
    // Reads up to size bytes of the current frame.
    virtual ScanReadStatus Read(uint8_t* buffer, int32_t size, int32_t& got) = 0;
    virtual void Cancel() = 0;
    virtual void Close() = 0;
};

// The user's two choices: which source, and how to scan (false: the dialog was closed).
class ScanDialogs {
public:
    virtual ~ScanDialogs() = default;
    virtual bool ChooseSource(const std::vector<ScanSource>& sources, int& index) = 0;
    virtual bool AskSettings(const ScanSource& source, ScanSettings& settings) = 0;
};

// Resolution as a signed 16-bit whole part and an unsigned 16-bit fraction.
struct ScanFix32 {
    int16_t whole = 0;
    uint16_t frac = 0;
};
ScanFix32 ToScanFix32(double value);

struct ScanImageInfo {
    int32_t width = 0;
    int32_t height = 0;        // -1 while the driver does not know the number of lines
    int32_t bitsPerPixel = 0;  // 1, 8 or 24
    ScanFix32 xResolution, yResolution;
};

// What EnableSource answers: the picture is ready, the user closed the settings dialog, or the
// device could not start.
enum class ScanEnableResult { TransferReady, CloseRequest, NothingReady };

class ScanSourceManager {
public:
    // Without arguments: the system's driver (SANE, or the maker tests installed) and the
    // application's dialogs.
    ScanSourceManager();
    ScanSourceManager(std::unique_ptr<ScannerDriver> driver, std::unique_ptr<ScanDialogs> dialogs);
    ~ScanSourceManager();

    bool OpenManager();
    // The source chooser, the last chosen source preselected; false when the user cancels or no
    // source exists (NoSourceFound then tells the two apart).
    bool SelectSource();
    bool NoSourceFound() const { return noSource_; }
    bool OpenSource();
    // Shows the settings dialog; on Scan starts the device.
    ScanEnableResult EnableSource();
    bool GetImageInfo(ScanImageInfo& info);
    // Reads the picture (all frames) and builds the packed DIB: 40-byte header, palette, rows
    // bottom-up padded to 4 bytes. The application's events are processed between blocks. False
    // on a read error, when the device sends more than its frame holds or keeps sending nothing,
    // and when the program is closing.
    bool TransferNativeImage(std::vector<uint8_t>& dib);
    void DisableSource();
    void CloseSource();
    // False when the manager was closed already.
    bool CloseManager();

    // Called between blocks of a transfer; the application's event processing by default.
    void SetPump(std::function<void()> pump) { pump_ = std::move(pump); }
    // Asked after each pump: true stops the transfer (by default, the program is closing).
    void SetQuitCheck(std::function<bool()> quitting) { quitting_ = std::move(quitting); }
    // The last transfer stopped because the program is closing.
    bool QuitRequested() const { return quitRequested_; }

private:
    std::unique_ptr<ScannerDriver> driver_;
    std::unique_ptr<ScanDialogs> dialogs_;
    std::function<void()> pump_;
    std::function<bool()> quitting_;
    bool quitRequested_ = false;
    bool managerOpen_ = false, closed_ = false, sourceSelected_ = false, sourceOpen_ = false;
    bool started_ = false, noSource_ = false;
    ScanSource source_;
    ScanSettings settings_;
    ScanParameters parameters_;
};

// The driver ScanSourceManager() uses: SANE unless tests installed their own maker.
using ScannerDriverFactory = std::function<std::unique_ptr<ScannerDriver>()>;
void SetScannerDriverFactory(ScannerDriverFactory factory);
std::unique_ptr<ScannerDriver> CreateScannerDriver();
std::unique_ptr<ScannerDriver> CreateSaneScannerDriver();

// The dialogs ScanSourceManager() uses: Qt dialogs unless tests installed their own maker.
using ScanDialogsFactory = std::function<std::unique_ptr<ScanDialogs>()>;
void SetScanDialogsFactory(ScanDialogsFactory factory);
std::unique_ptr<ScanDialogs> CreateScanDialogs();
std::unique_ptr<ScanDialogs> CreateQtScanDialogs();

// Builds the packed DIB of a picture read as SANE delivers it: 1-bit lineart (1 = black, most
// significant bit first) becomes a 1-bit DIB with the palette {black, white}; 8-bit grey an 8-bit
// DIB with a grey ramp; RGB (one interleaved frame, or three frames red, green, blue) a 24-bit DIB;
// 16-bit samples are reduced to their high byte. frames holds the samples of each frame, rows of
// bytesPerLine; rows holds the complete rows of each. False for layouts it cannot build or sizes
// it cannot hold.
bool BuildScanDib(const ScanParameters& parameters, const std::vector<std::vector<uint8_t>>& frames,
                  int32_t rows, double resolution, std::vector<uint8_t>& dib);

// A scanner that delivers prepared frames, for tests.
class FakeScannerDriver : public ScannerDriver {
public:
    struct Frame {
        ScanParameters parameters;
        std::vector<uint8_t> bytes;
    };
    std::vector<ScanSource> devices;
    std::vector<Frame> frames;  // delivered in order, one per Start
    double resolution = 300;
    bool initOk = true, openOk = true, startOk = true;
    int readFailsAfter = -1;  // bytes before a read error; -1 never
    // After a frame's bytes: 0 the frame ends, 1 the device goes on sending, 2 it goes on answering
    // with nothing.
    int overrun = 0;
    // What the manager did, for the tests to check.
    std::string opened;
    ScanSettings configured;
    int starts = 0, cancels = 0, closes = 0, exits = 0;

    bool Init() override { return initOk; }
    void Exit() override { ++exits; }
    bool ListDevices(std::vector<ScanSource>& out) override {
        out = devices;
        return true;
    }
    bool Open(const std::string& name) override;
    bool Configure(const ScanSettings& settings) override {
        configured = settings;
        return true;
    }
    bool Start() override;
    bool GetParameters(ScanParameters& parameters) override;
    double Resolution() override { return resolution; }
    ScanReadStatus Read(uint8_t* buffer, int32_t size, int32_t& got) override;
    void Cancel() override { ++cancels; }
    void Close() override { ++closes; }

private:
    int current_ = -1;
    size_t offset_ = 0;
    int64_t delivered_ = 0;
};

// Dialogs that answer as told, for tests.
class FakeScanDialogs : public ScanDialogs {
public:
    int chooseIndex = 0;  // -1: cancel
    bool scan = true;
    ScanSettings settings;
    int chooserPreselected = -2;

    bool ChooseSource(const std::vector<ScanSource>& sources, int& index) override {
        chooserPreselected = index;
        if (chooseIndex < 0 || size_t(chooseIndex) >= sources.size()) return false;
        index = chooseIndex;
        return true;
    }
    bool AskSettings(const ScanSource&, ScanSettings& s) override {
        if (scan) s = settings;
        return scan;
    }
};

}  // namespace platform
