/*
 * Keeps a pattern library on disk as set folders of ordinary image files, each folder with "thumb"
 * and "loop" subfolders of BMP previews that can be rebuilt from the patterns.
 * CreatePatternFolders comes first, since the other functions make no folders; LoadPatternSet then
 * turns one set into the caller's list. That list has to belong to the set number passed with it,
 * because cache paths are built from the number. Adding and deleting update both disk and list,
 * while renaming and moving change only the disk and leave the list to the caller. Failures come
 * back as a result code, mostly with a message to show.
 */
#include "brush/pattern_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "brush/pattern_library_texts.h"
#include "image/blt_info.h"
#include "image/bmp24_writer.h"
#include "image/file_read.h"
#include "image/plot_pixel.h"
#include "image/size_fit.h"
#include "platform/fs_file.h"
#include "support/file_enum.h"
#include "support/file_services.h"
#include "support/message_catalogue.h"
#include "support/path_text.h"

namespace tavu {

namespace {

// Indexed by set number and used as folder names on disk, so reordering these would attach
// existing patterns to other sets.
const char* const kSetFolders[kPatternSetCount] = {"--", "A", "B", "C", "D", "E"};
// Lower case with the dot, because IsPatternFileName lowers a name's extension before comparing.
const char* const kExtensions[] = {".bmp", ".tga", ".jpg", ".jpeg", ".png", ".psd"};

std::string Lower(std::string s) {
    StringToLower(&s);
    return s;
}

// The file names directly in a folder (no subfolders), sorted by name.
std::vector<std::string> FilesIn(const std::string& folder, bool patternsOnly) {
    // The sort compares bytes, so "Zebra.png" comes before "apple.png".
    CFileEnum files;
    if (patternsOnly)
        for (const char* e : kExtensions) files.AddExtension(e);
    files.Scan(folder, false);
    std::vector<std::string> names;
    for (const std::string& f : files.files) names.push_back(GetPathFileName(f));
    std::sort(names.begin(), names.end());
    return names;
}

// setFolder must end in a separator. For "leaf.png" and kind "thumb" the result is the set folder,
// then thumb, then leaf_png.bmp.
std::string CacheFile(const std::string& setFolder, const char* kind, const std::string& name) {
    return setFolder + kind + kPathSeparator + GetPatternThumbName(name);
}

// A file that is already absent counts as success.
bool RemoveIfThere(const std::string& path) { return !PathExists(path) || platform::RemoveFile(path); }

}  // namespace

// Needs thumbnail and loop to be filled already. The loop preview is cut to its top left 100 x 100
// pixels before shrinking, so the pattern appears at a quarter of its size instead of the whole
// 256 x 128 picture being squeezed into a square.
void CTextureInfo::BuildSmallImages() {
    smallThumbnail.Resize(25, 25);
    smallThumbnail.ResampleFrom(thumbnail, 1, nullptr);
    CImage32 corner;
    corner.Resize(100, 100);
    corner.Fill(0);
    corner.CopyFrom(0, 0, loop);
    smallLoop.Resize(25, 25);
    smallLoop.ResampleFrom(corner, 1, nullptr);
}

bool IsPatternFileName(const std::string& name) {
    const std::string ext = Lower(GetPathExtension(name));
    return std::find_if(std::begin(kExtensions), std::end(kExtensions), [&](const char* e) { return ext == e; }) !=
           std::end(kExtensions);
}

// The extension becomes part of the base name, so "leaf.png" and "leaf.jpg" get separate caches,
// leaf_png.bmp and leaf_jpg.bmp.
std::string GetPatternThumbName(const std::string& fileName) {
    const std::string ext = GetPathExtension(fileName);
    const std::string base = fileName.substr(0, fileName.size() - ext.size());
    return base + "_" + (ext.empty() ? std::string() : ext.substr(1)) + ".bmp";
}

// A set number out of range falls back to set 0. settingsFolder must end in a separator, as
// "pattern" is appended directly; the result ends in one too.
std::string GetPatternSetFolder(const std::string& settingsFolder, int32_t set) {
    if (set < 0 || set >= kPatternSetCount) set = 0;
    return settingsFolder + "pattern" + kPathSeparator + kSetFolders[set] + kPathSeparator;
}

void EnsureFolder(const std::string& path) {
    if (!IsExistingFolder(path)) platform::MakeFolder(path);
}

// Returns true when the pattern folder did not exist before the call, which is why that is tested
// before anything is created. It does not tell whether the folders could be made.
bool CreatePatternFolders(const std::string& settingsFolder) {
    const std::string root = settingsFolder + "pattern" + kPathSeparator;
    const bool first = !IsExistingFolder(root);
    EnsureFolder(root);
    for (int32_t set = 0; set < kPatternSetCount; ++set) {
        const std::string folder = GetPatternSetFolder(settingsFolder, set);
        EnsureFolder(folder);
        EnsureFolder(folder + "thumb" + kPathSeparator);
        EnsureFolder(folder + "loop" + kPathSeparator);
    }
    const std::string oldThumb = root + "thumb", oldLoop = root + "loop";
    if (IsExistingFolder(oldThumb) && IsExistingFolder(oldLoop)) {
        // An older library kept every pattern in one folder: it becomes set 0. A file whose name is
        // taken in set 0 stays where it was.
        const std::string set0 = GetPatternSetFolder(settingsFolder, 0);
        auto moveAll = [](const std::string& from, const std::string& to) {
            // The names are collected before the first move, and without subfolders, so moving
            // files out of the root leaves the set folders alone. While both old folders remain,
            // each call tries again.
            for (const std::string& name : FilesIn(from, false))
                if (!PathExists(to + name)) MoveFileChecked(from + name, to + name);
        };
        moveAll(root, set0);
        moveAll(oldThumb + kPathSeparator, set0 + "thumb" + kPathSeparator);
        moveAll(oldLoop + kPathSeparator, set0 + "loop" + kPathSeparator);
        platform::RemoveFolder(oldThumb);
        platform::RemoveFolder(oldLoop);
    }
    return first;
}

void FillPatternChecker(CImage32* image) { image->FillCheckerOffset(0xFFFFFFFF, 0xFFE8E8E8, 5, 0, 0); }

// Repeats the image by taking coordinates modulo its size: with a width of 8, column 19 shows
// column 3. The image must therefore be at least 1 x 1.
void TilePatternOver32(CImage32* picture, const CImage32& image) {
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            PlotPixelAlpha32(picture, x, y, image.GetPixel(x % image.width, y % image.height), 255);
}

// The plane holds ink strength, so each value serves as the opacity of black over what the picture
// already shows.
void TilePatternOver8(CImage32* picture, const CImage8& image) {
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            PlotPixelNormal32(picture, x, y, 0xFF000000, image.GetPixel(x % image.width, y % image.height));
}

void TilePatternOver1(CImage32* picture, const CImage1& image) {
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            if (image.GetPixel(x % image.width, y % image.height)) picture->SetPixel(x, y, 0xFF000000);
}

// Fits the source into 50 x 50 and centres it: a 200 x 100 picture becomes 50 x 25 at x = 0, y =
// 25 - 12 = 13. The checker is painted first because the 24-bit file cannot store transparency.
void MakePatternThumbnail(const CImage32& source, CImage32* thumbnail, const std::string& path) {
    NRECT fit;
    FitSizeKeepAspect(50, 50, source.width, source.height, &fit);
    CImage32 scaled;
    // A very long, thin picture can round to a side of 0, hence the minimum of 1.
    scaled.Resize(std::max(1, fit.width), std::max(1, fit.height));
    scaled.ResampleFrom(source, 1, nullptr);
    thumbnail->Resize(50, 50);
    FillPatternChecker(thumbnail);
    const int32_t x = 50 / 2 - fit.width / 2, y = 50 / 2 - fit.height / 2;
    TBltInfo32 over;
    over.mode = 12;
    over.opacity = 255;
    thumbnail->BltImage(over, x, y, scaled);
    thumbnail->DrawRectOutline(x, y, fit.width, fit.height, 0xFF000000, 128);
    (void)SaveBmp24(*thumbnail, path, 96, nullptr);
}

void MakePatternLoopImage(const CImage32& source, CImage32* loop, const std::string& path) {
    loop->Resize(256, 128);
    FillPatternChecker(loop);
    TilePatternOver32(loop, source);
    (void)SaveBmp24(*loop, path, 96, nullptr);
}

// Replaces the list with the set's files in name order. A cache is judged only by whether its file
// exists, so a pattern overwritten under the same name keeps its old previews until they are
// deleted.
void LoadPatternSet(const std::string& settingsFolder, int32_t set, const TPatternReader& reader,
                    std::vector<CTextureInfo>* list) {
    const std::string folder = GetPatternSetFolder(settingsFolder, set);
    list->clear();
    auto readCache = [&](const std::string& path, CImage32* image) {
        // An unreadable preview becomes a 1 x 1 image, so the pattern still gets its place in the
        // list.
        if (!reader || !reader(path, image)) image->Resize(1, 1);
    };
    for (const std::string& name : FilesIn(folder, true)) {
        CTextureInfo entry;
        entry.name = name;
        entry.path = folder + name;
        const std::string thumb = CacheFile(folder, "thumb", name), loop = CacheFile(folder, "loop", name);
        CImage32 image;
        bool read = false, readOk = false;
        // Decodes the pattern only when a cache is missing, and at most once for both; the flag is
        // set before reading so that a broken file is not tried twice.
        auto source = [&]() -> const CImage32* {
            if (!read) {
                read = true;
                readOk = reader && reader(entry.path, &image);
            }
            return readOk ? &image : nullptr;
        };
        if (!PathExists(thumb))
            if (const CImage32* s = source()) MakePatternThumbnail(*s, &entry.thumbnail, thumb);
        readCache(thumb, &entry.thumbnail);
        if (!PathExists(loop))
            if (const CImage32* s = source()) MakePatternLoopImage(*s, &entry.loop, loop);
        readCache(loop, &entry.loop);
        entry.BuildSmallImages();
        list->push_back(std::move(entry));
    }
}

// The image is the already decoded content of sourcePath and serves only for the previews; the
// file itself is copied unchanged. The new entry goes to the end of the list and takes its sorted
// place at the next load.
TPatternResult AddPatternImage(const std::string& settingsFolder, int32_t set, const CImage32& image,
                               const std::string& sourcePath, std::vector<CTextureInfo>* list, std::string* message) {
    const std::string folder = GetPatternSetFolder(settingsFolder, set);
    const std::string name = GetPathFileName(sourcePath);
    const std::string target = folder + name;
    if (PathExists(target)) {
        *message = GetMessageText(23) + "\n\n" + name;
        return TPatternResult::Duplicate;
    }
    if (!CopyFileChecked(sourcePath, target)) {
        *message = InLanguage(kPatternAddFailed) + "\n\n" + name;
        return TPatternResult::Failed;
    }
    CTextureInfo entry;
    entry.name = name;
    entry.path = target;
    MakePatternThumbnail(image, &entry.thumbnail, CacheFile(folder, "thumb", name));
    MakePatternLoopImage(image, &entry.loop, CacheFile(folder, "loop", name));
    entry.BuildSmallImages();
    list->push_back(std::move(entry));
    return TPatternResult::Done;
}

// A pattern whose file has already gone is still dropped from the list. An index out of range
// fails without setting a message.
TPatternResult DeletePattern(const std::string& settingsFolder, int32_t set, int32_t index,
                             std::vector<CTextureInfo>* list, std::string* message) {
    if (index < 0 || index >= int32_t(list->size())) return TPatternResult::Failed;
    // A copy, because the erase below destroys the entry that owns this string.
    const std::string path = (*list)[size_t(index)].path;
    if (PathExists(path) && !platform::RemoveFile(path)) {
        *message = InLanguage(kPatternDeleteFailed) + "\n\n" + GetPathFileName(path);
        return TPatternResult::Failed;
    }
    list->erase(list->begin() + index);
    const std::string folder = GetPatternSetFolder(settingsFolder, set);
    RemoveIfThere(CacheFile(folder, "thumb", GetPathFileName(path)));
    RemoveIfThere(CacheFile(folder, "loop", GetPathFileName(path)));
    return TPatternResult::Done;
}

// newBase comes without an extension, and the old one is kept: "leaf.png" with "oak" becomes
// "oak.png". Keeping the same name reports Duplicate, since the file itself is found there.
TPatternResult RenamePattern(const std::string& settingsFolder, int32_t set, const std::string& path,
                             const std::string& newBase, std::string* message) {
    const std::string oldName = GetPathFileName(path), ext = GetPathExtension(oldName);
    const std::string newName = newBase + ext, to = GetPathFolder(path) + newName;
    if (!IsValidFileName(newBase)) {
        *message = InLanguage(kPatternBadName);
        return TPatternResult::Failed;
    }
    if (PathExists(to)) {
        *message = InLanguage(kPatternNameTaken);
        return TPatternResult::Duplicate;
    }
    if (!MoveFileChecked(path, to)) {
        *message = InLanguage(kPatternRenameFailed) + "\n\n" + oldName;
        return TPatternResult::Failed;
    }
    // The caches follow; one that cannot is removed and made again at the next load.
    const std::string folder = GetPatternSetFolder(settingsFolder, set);
    for (const char* kind : {"thumb", "loop"}) {
        const std::string from = CacheFile(folder, kind, oldName), cache = CacheFile(folder, kind, newName);
        // A leftover cache under the new name would otherwise pass for this pattern's preview.
        RemoveIfThere(cache);
        if (PathExists(from) && !MoveFileChecked(from, cache)) RemoveIfThere(from);
    }
    return TPatternResult::Done;
}

// Checks a name without touching any file. A taken name replaces the bad-name message, and an
// empty patternPath gives false even for a valid name.
bool CheckPatternName(const std::string& base, const std::string& extension, const std::string& patternPath,
                      std::string* message) {
    message->clear();
    bool ok = IsValidFileName(base);
    if (!ok) *message = InLanguage(kPatternBadName);
    if (patternPath.empty()) return false;
    std::string dir = GetPathFolder(patternPath);
    if (!dir.empty() && dir.back() == kPathSeparator) dir.pop_back();
    if (PathExists(dir + kPathSeparator + base + extension)) {
        ok = false;
        *message = InLanguage(kPatternNameTaken);
    }
    return ok;
}

// Moving a pattern to its own set reports Duplicate. The caches are deleted rather than moved, and
// the target set makes its own at its next load.
TPatternResult MovePatternToSet(const std::string& settingsFolder, int32_t set, int32_t index, int32_t target,
                                const std::vector<CTextureInfo>& list, std::string* message) {
    if (index < 0 || index >= int32_t(list.size())) return TPatternResult::Failed;
    const std::string path = list[size_t(index)].path, name = GetPathFileName(path);
    const std::string to = GetPatternSetFolder(settingsFolder, target) + name;
    if (PathExists(to)) {
        *message = InLanguage(kPatternTargetTaken);
        return TPatternResult::Duplicate;
    }
    if (!MoveFileChecked(path, to)) {
        *message = InLanguage(kPatternMoveFailed) + "\n\n" + name;
        return TPatternResult::Failed;
    }
    const std::string folder = GetPatternSetFolder(settingsFolder, set);
    RemoveIfThere(CacheFile(folder, "thumb", name));
    RemoveIfThere(CacheFile(folder, "loop", name));
    return TPatternResult::Done;
}

// Writes to a temporary file beside the target and renames it when complete, so a failed write
// leaves no partial file under the final name. The whole source is held in memory meanwhile.
bool CopyFileChecked(const std::string& from, const std::string& to) {
    CFileRead source;
    if (!source.Load(from)) return false;
    const std::string temp = to + ".tmp";
    std::FILE* f = platform::OpenFile(temp, "wb");
    if (!f) return false;
    const size_t n = size_t(source.GetSize());
    const bool written = (n == 0 || std::fwrite(source.GetData(), 1, n, f) == n);
    // Buffered data may only reach the disk on closing, so a full disk can first show up here.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || !platform::RenamePath(temp, to)) {
        platform::RemoveFile(temp);
        return false;
    }
    return true;
}

// Tries a plain rename, then copy and delete, as is needed between volumes. The callers make sure
// that the target name is free, which matters because the last step can delete the file there.
bool MoveFileChecked(const std::string& from, const std::string& to) {
    if (platform::RenamePath(from, to)) return true;
    if (!CopyFileChecked(from, to)) return false;
    if (platform::RemoveFile(from)) return true;
    platform::RemoveFile(to);  // the source could not go: leave one copy only
    return false;
}

}  // namespace tavu
