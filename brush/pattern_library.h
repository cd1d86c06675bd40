// The screen-tone pattern library: six sets, each a folder "pattern/--/" or "pattern/A/" ...
// "pattern/E/" under the settings folder, holding ordinary picture files, with a "thumb" and a
// "loop" folder of small 24-bit BMP caches (a 50 x 50 thumbnail and a 256 x 128 repetition) named
// after each pattern. Sets are read into lists of CTextureInfo; the commands that add, delete,
// rename and move patterns change the files first, check every result and leave the list as the
// files are. Reading pictures is the caller's reader, so the library stays free of image formats.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/image1.h"
#include "image/image32.h"
#include "image/image8.h"

namespace tavu {

// One pattern of the loaded set.
struct CTextureInfo {
    std::string name;  // file name with its extension
    std::string path;  // full path in its set folder
    CImage32 thumbnail, loop, smallThumbnail, smallLoop;
    // The 25 x 25 thumbnail and loop images from the large ones.
    void BuildSmallImages();
};

// Reads a picture file as 32-bit colour; false when it cannot.
using TPatternReader = std::function<bool(const std::string& path, CImage32* image)>;

constexpr int32_t kPatternSetCount = 6;

bool IsPatternFileName(const std::string& name);
// "dots.png" -> "dots_png.bmp".
std::string GetPatternThumbName(const std::string& fileName);
std::string GetPatternSetFolder(const std::string& settingsFolder, int32_t set);
// Creates one folder level unless a folder is there already.
void EnsureFolder(const std::string& path);
// The library folders with their caches; an older flat library (pattern/thumb and pattern/loop)
// moves into set 0. True when the library root did not exist before (a first start).
bool CreatePatternFolders(const std::string& settingsFolder);

// The checkerboard behind transparent pattern pixels: 4-pixel squares, white at the top left.
void FillPatternChecker(CImage32* image);
void TilePatternOver32(CImage32* picture, const CImage32& image);
void TilePatternOver8(CImage32* picture, const CImage8& image);
void TilePatternOver1(CImage32* picture, const CImage1& image);
// Make the cache images and write them (a failed write shows up as a missing cache next time).
void MakePatternThumbnail(const CImage32& source, CImage32* thumbnail, const std::string& path);
void MakePatternLoopImage(const CImage32& source, CImage32* loop, const std::string& path);

// Rebuilds the list from the set folder, in name order, making missing cache files.
void LoadPatternSet(const std::string& settingsFolder, int32_t set, const TPatternReader& reader,
                    std::vector<CTextureInfo>* list);

// Results of the library commands; `message` says why a command did nothing.
enum class TPatternResult { Done, Duplicate, Failed };

// Copies the source file into the set and appends its entry (caches made from `image`).
TPatternResult AddPatternImage(const std::string& settingsFolder, int32_t set, const CImage32& image,
                               const std::string& sourcePath, std::vector<CTextureInfo>* list, std::string* message);
// Deletes pattern `index` and its caches; the entry goes only when the file is gone.
TPatternResult DeletePattern(const std::string& settingsFolder, int32_t set, int32_t index,
                             std::vector<CTextureInfo>* list, std::string* message);
// Renames the pattern file at `path` to newBase + its extension, caches with it.
TPatternResult RenamePattern(const std::string& settingsFolder, int32_t set, const std::string& path,
                             const std::string& newBase, std::string* message);
// Moves pattern `index` into another set; its old caches are deleted once the file has moved.
TPatternResult MovePatternToSet(const std::string& settingsFolder, int32_t set, int32_t index, int32_t target,
                                const std::vector<CTextureInfo>& list, std::string* message);

// The rename dialog's check: ok, or the reason in `message` (the name is not valid, or taken; Shift-JIS,
// in the current interface language). With no pattern selected (empty path) it is not ok
// and the message stays empty.
bool CheckPatternName(const std::string& base, const std::string& extension, const std::string& patternPath,
                      std::string* message);

// Copies a file through a temporary file beside the target; false on any failure.
bool CopyFileChecked(const std::string& from, const std::string& to);
// Renames, or copies and deletes across file systems; false when the file did not move.
bool MoveFileChecked(const std::string& from, const std::string& to);

// BMP files read at their own depth as ink planes (ink 255, paper 0), through the program's BMP
// reader; ProbeBmpFile (support/bmp_file.h) tells the depth. Each holds the pattern limit
// (image/picture_limits.h): a larger picture is refused from its header, before anything is made.
bool LoadBmp1Bit(CImage1* plane, const std::string& path, int32_t* dpi);
bool LoadBmp8BitGrey(CImage8* plane, const std::string& path, int32_t* dpi);
// Any BMP the reader takes, as opaque colour (the cache files among them). A file refused gives
// its reason through why when asked ("BMP: the picture (9000 x 10 pixels) is larger than a pattern
// may be").
bool LoadBmpColour(CImage32* image, const std::string& path, std::string* why = nullptr);
// 1 or 8 when the file was read into that plane, 32 when the caller must read it as colour.
int32_t LoadPatternPlanes(const std::string& path, CImage1* plane1, CImage8* plane8);

}  // namespace tavu
