// AVI files of one video stream, written by our own RIFF writer. The calls keep the shape of the
// video-file interface the recorder was written for: open a file, create its stream, let the
// user choose the compression, make the compressed stream, set the frame format, write frames at
// sample positions, release.
//
// What can be written: uncompressed frames (24 or 32 bits per pixel, bottom-up rows, chunk "00db")
// and Motion JPEG (one JPEG picture per frame, chunk "00dc"). A position that is skipped becomes an
// empty "00db" chunk, so players hold the previous frame and the timing stays as recorded. The
// file carries an "idx1" index; its sizes are completed when the file is released.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/dib_header.h"

namespace platform {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
    return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) |
           (uint32_t(uint8_t(d)) << 24);
}

constexpr uint32_t kStreamTypeVideo = MakeFourCC('v', 'i', 'd', 's');
constexpr uint32_t kHandlerDib = MakeFourCC('D', 'I', 'B', ' ');
constexpr uint32_t kHandlerMjpg = MakeFourCC('M', 'J', 'P', 'G');
constexpr uint32_t kAviKeyFrame = 0x10;  // index flag of a frame that stands alone

// The largest file this writer makes: the size fields of a plain RIFF file are trusted by
// readers up to 2 GiB.
constexpr int64_t kAviMaxFileBytes = 0x7FFFFFFF;

// Results: 0 is success.
enum AviResult : int {
    kAviOk = 0,
    kAviFileError = 1,     // the file cannot be created or written
    kAviBadParam = 2,      // a missing handle, a wrong size or a position already written
    kAviNoCompressor = 3,  // the chosen compression is not one this writer has
    kAviMemory = 4,
    kAviUnsupported = 5,  // a frame format the chosen compression cannot take
    kAviTooLarge = 6,     // the frame would take the file past kAviMaxFileBytes
};

struct AviRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The stream description given when the stream is created.
struct AviStreamInfo {
    uint32_t fccType = kStreamTypeVideo;
    uint32_t fccHandler = kHandlerDib;
    uint32_t flags = 0;
    uint32_t caps = 0;
    uint16_t priority = 0;
    uint16_t language = 0;
    uint32_t scale = 1;
    uint32_t rate = 1;  // frames per second = rate / scale
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t initialFrames = 0;
    uint32_t suggestedBufferSize = 0;
    uint32_t quality = 0xFFFFFFFFu;  // the compressor's default
    uint32_t sampleSize = 0;
    AviRect frame;
    uint32_t editCount = 0;
    uint32_t formatChangeCount = 0;
    char name[64] = {};
};

// The compression the user chose.
struct AviCompressOptions {
    uint32_t handler = kHandlerDib;  // kHandlerDib: uncompressed; kHandlerMjpg: Motion JPEG
    int quality = 90;                // JPEG quality 1..100
};

class AviFile;
class AviStream;

// Nothing to set up or tear down; kept so that each recording is bracketed as before.
void AVIFileInit();
void AVIFileExit();

// Creates (or truncates) the file at a path (Shift-JIS, as the program holds paths). *file is null on
// failure: kAviFileError, errno kUnrepresentableName for a name that has no form on the disk.
int AVIFileOpen(AviFile** file, const std::string& sjisPath);

// The file's one video stream. A second stream is refused (kAviUnsupported).
int AVIFileCreateStream(AviFile* file, AviStream** stream, const AviStreamInfo& info);

// Asks the user for the compression (a small dialog listing "Uncompressed (DIB)" and
// "Motion JPEG"); false when the user cancels or no dialog can be shown.
bool AVISaveOptions(AviCompressOptions& options);

// A stream that compresses what is written to it into the source stream's file.
int AVIMakeCompressedStream(AviStream** compressed, AviStream* source, const AviCompressOptions& options);

// The format of the frames that will be written: 24 or 32 bits per pixel, uncompressed, positive
// height (bottom-up rows). Set before the first frame; a later change is refused.
int AVIStreamSetFormat(AviStream* stream, int32_t position, const DibInfoHeader& format);

// Writes one frame (samples must be 1) at a position not below the next free one; positions
// skipped in between become empty chunks. bytes must cover the frame's rows.
int AVIStreamWrite(AviStream* stream, int32_t position, int32_t samples, const void* data, int64_t bytes,
                   uint32_t flags);

// Releases a handle. The file is completed (index written, sizes filled in) and closed when the
// file and all its streams have been released; AVIFileRelease answers whether that, or the file's
// earlier writing, failed.
void AVIStreamRelease(AviStream* stream);
int AVIFileRelease(AviFile* file);

// The chooser behind AVISaveOptions. Tests install their own; an empty one restores the dialog.
using AviOptionsChooser = std::function<bool(AviCompressOptions&)>;
void SetAviOptionsChooser(AviOptionsChooser chooser);

// The dialog itself (also used when no chooser is installed). False without a running
// application object.
bool ShowAviOptionsDialog(AviCompressOptions& options);

}  // namespace platform
