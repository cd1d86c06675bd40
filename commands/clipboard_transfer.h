// The program's traffic with the system clipboard. Images leave as a device-independent bitmap of
// 32, 8 or 1 bits per pixel beside a small private block (under format number 5, opened by the
// magic "TAVU") that marks them as the program's own, so their fourth byte is known to be alpha; the
// same block with a payload carries references to vector objects. Images come back from any
// program's bitmap. Everything read is checked against its size before use: a block or bitmap that
// does not fit is refused.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "formats/images/clipboard_picture.h"
#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"
#include "image/image_tile.h"

namespace tavu {

class CGrowthCourse;

constexpr int32_t kClipTagEmpty = 0;
constexpr int32_t kClipTagCopyObjects = 100;
constexpr int32_t kClipTagCutObjects = 101;
constexpr int32_t kClipTagImage = 0x00FF0000;

// Opens the clipboard for the life of a scope and closes it on every exit, an exception's too. What
// was put is handed over when the outermost bracket closes, so a writer's result is that of its
// Close.
class CClipboardBracket {
public:
    CClipboardBracket();
    ~CClipboardBracket();
    CClipboardBracket(const CClipboardBracket&) = delete;
    CClipboardBracket& operator=(const CClipboardBracket&) = delete;
    bool Close();
    bool open;
};

// The 12-byte header of the private block: magic, tag, payload length (little-endian).
struct TClipHeader {
    char magic[4];
    int32_t tag = kClipTagEmpty;
    uint32_t length = 0;
    TClipHeader();
};
constexpr size_t kClipHeaderSize = 12;

// Opens the clipboard (false when it cannot), empties it when asked, and puts the header and the
// payload (length bytes; none when null) under format 5.
bool SetClipboardBlock(const TClipHeader& header, const uint8_t* payload, bool emptyFirst);
// True when format 5 holds the program's block; its payload (when asked for) only when the block
// is as long as its header says.
bool GetClipboardBlock(TClipHeader* header, std::vector<uint8_t>* payload);
void ClearClipboard();

// Packed bitmaps of a tile grid (header, palette, bottom-up rows). 8 bits: value v is palette
// index v, grey 255 - v. 1 bit: leftmost pixel in the most significant bit, a set pixel written 0
// (black).
std::vector<uint8_t> MakeDib32FromTiles(const CImageTile32& grid);
std::vector<uint8_t> MakeDib8FromTiles(const CImageTile8& grid);
std::vector<uint8_t> MakeDib1FromTiles(const CImageTile1& grid);
// The same made band by band: band(grid, top) draws the picture's rows from top on into a grid of
// the picture's width and up to 128 rows (its row 0 the picture's row top), which is written into the
// bitmap and given up before the next band, so that beside the bitmap only one band is held.
std::vector<uint8_t> MakeDib32InBands(int32_t width, int32_t height,
                                      const std::function<void(CImageTile32*, int32_t)>& band);
std::vector<uint8_t> MakeDib8InBands(int32_t width, int32_t height,
                                     const std::function<void(CImageTile8*, int32_t)>& band);
std::vector<uint8_t> MakeDib1InBands(int32_t width, int32_t height,
                                     const std::function<void(CImageTile1*, int32_t)>& band);
// What putting a picture of width x height at the depth (32, 8, 1) on the clipboard holds: the
// bitmap, which the clipboard takes over and keeps as it is (the picture other programs are offered
// is made from it only while one of them takes it).
int64_t ClipboardPictureBytes(int32_t width, int32_t height, int bits);
// Empty the clipboard, put the bitmap (taken over, not copied) and, only when that worked, the image
// marker; false when the bitmap could not be put.
bool PutDibOnClipboard(std::vector<uint8_t>&& dib);
// The same for the whole grid.
bool CopyTile32ToClipboard(const CImageTile32& grid);
bool CopyTile8ToClipboard(const CImageTile8& grid);
bool CopyTile1ToClipboard(const CImageTile1& grid);
// The bytes and a closing zero as text; 1, or 0 when the clipboard cannot be opened.
int32_t CopyTextToClipboard(const std::string& text);

// The clipboard's bitmap into the image of its depth (any of the three may be null): 1 bit into
// image1, 8 bits into image8, 16, 24 and 32 bits into image32; *depth takes 1, 8 or 32. False when
// there is no bitmap, or it is of another depth, does not fit its block or is larger than a pasted
// picture may be (image/picture_limits.h; refused from its header), and false with the reason
// noted (formats/images/picture_failure.h) when the picture with the layer or document a paste
// makes of it would hold more than a paste may take or the program can still have
// (document/picture_weight.h; weighed from its header); an image within those limits but too large
// for the memory left throws std::bad_alloc with its size noted (image/picture_size_note.h). Without
// a bitmap, the picture another program offers as a file is read as
// formats/images/clipboard_picture.h reads it. The gate, when given, is asked with the picture's
// size and depth before anything of it is decoded, and its false refuses it.
bool ReadDibFromClipboard(CImage32* image32, CImage8* image8, CImage1* image1, int32_t* depth,
                          const TClipboardPictureGate& gate = nullptr);
// What reading the clipboard's picture of w x h at the bits per pixel holds before anything is made
// of it, weighed from its header: the picture decoded beside the clipboard's data read for it
// (`readBytes`, already held), the data given up, and for another program's 32-bit picture the
// question whether to keep its fourth byte (its window, surface and fonts). The caller gives the
// picture up (ClipboardPictureDecodedBytes) once it has made what it makes of it.
void ClipboardPictureCourse(int bits, int64_t w, int64_t h, int64_t readBytes, CGrowthCourse* course);
int64_t ClipboardPictureDecodedBytes(int bits, int64_t w, int64_t h);
// The same from a packed bitmap in memory.
bool ReadDibFromBlock(const std::vector<uint8_t>& block, CImage32* image32, CImage8* image8, CImage1* image1,
                      int32_t* depth);
// What a paste that could not read the clipboard's picture tells the user: the memory it would
// need when it was refused for that, the reason its reader gave when it could not read it (the
// reason is taken), message 2 otherwise.
std::string TakeClipboardPictureRefusal();
// A bitmap is there, or a picture another program offers in a type the program reads.
bool IsDibOnClipboard();
// The clipboard's bitmap was put by this program (its marker is there).
bool IsOwnImageOnClipboard();
inline bool IsOwnClipboardData() {
    return IsOwnImageOnClipboard();
}

// References to the objects of a vector layer of a document window of this program: the window,
// the layer's index and object count at copy time, and the selected objects' indices (ascending).
struct TClipObjectRef {
    uint32_t window = 0;
    int32_t layerIndex = -1;
    int32_t objectCount = 0;
    std::vector<int32_t> objects;
};
std::vector<uint8_t> EncodeObjectRef(const TClipObjectRef& ref);
// False when the payload is not exactly 16 + 4 x n bytes for its n, or an index is out of the
// count it states.
bool DecodeObjectRef(const std::vector<uint8_t>& payload, TClipObjectRef* ref);

}  // namespace tavu
