// The scanner client: one acquisition from a scanner or camera through the system's scanner source
// manager. It opens the manager, lets the user pick a source, runs the source's own dialog and hands
// back the picture as a packed device-independent bitmap with its size, depth and resolution.
// Calling order: construct, OpenManager, SelectSource, Acquire, use the bitmap, FreeDib, destroy; a
// false answer at any step ends the acquisition (destroying the object still closes the manager).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scanner.h"

namespace tavu {

// How the program presents itself to the source manager.
struct TTwainIdentity {
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    int32_t language = 68;  // Japanese
    int32_t country = 81;   // Japan
    std::string versionInfo;
    int32_t protocolMajor = 1;
    int32_t protocolMinor = 8;
    uint32_t supportedGroups = 3;  // control and image
    std::string manufacturer;
    std::string productFamily;
    std::string productName;
};

// What an acquisition delivers.
struct TTwainImage {
    // The packed bitmap: 40-byte header, palette, rows bottom-up padded to 4 bytes.
    std::vector<uint8_t> dib;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    platform::ScanFix32 xResolution;
    platform::ScanFix32 yResolution;
};

class CTWAIN32 {
public:
    CTWAIN32(int32_t versionMajor, int32_t versionMinor, const std::string& manufacturer,
             const std::string& productFamily, const std::string& productName, const std::string& versionInfo);
    ~CTWAIN32();
    CTWAIN32(const CTWAIN32&) = delete;
    CTWAIN32& operator=(const CTWAIN32&) = delete;

    // The source manager's dialogs take the program's active window as their parent.
    bool OpenManager();
    // The source chooser; false when the user cancels or no source exists.
    bool SelectSource();
    // The last OpenManager or SelectSource failed because there is no scanner at all: the scanner
    // system could not start, or it knows no device.
    bool NoSourceFound() const { return noSource_; }
    // Opens and enables the selected source, waits for one transfer and fills image; false when no
    // picture arrived (the user closed the source's dialog, or it failed: then a message says so).
    bool Acquire(TTwainImage& image);
    // False when the bitmap was already empty.
    bool FreeDib(std::vector<uint8_t>& dib);
    // False when already closed.
    bool CloseManager();
    // The last acquisition stopped because the program is closing.
    bool QuitRequested() const { return quitRequested_; }

    const TTwainIdentity& Identity() const { return identity_; }

private:
    bool AcquireFromSource(TTwainImage& image);
    void EndSource();

    TTwainIdentity identity_;
    std::unique_ptr<platform::ScanSourceManager> manager_;
    bool managerOpen_ = false;
    bool sourceSelected_ = false;
    bool closed_ = false;
    bool quitRequested_ = false;
    bool noSource_ = false;
};

}  // namespace tavu
