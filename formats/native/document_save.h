// Saving a document window's document under a path in the format its extension names, Save and Save
// As. The window (above this folder) gives what the save needs through CSaveWindow.
#pragma once

#include <cstdint>
#include <string>

#include "formats/native/document_locks.h"
#include "formats/native/native_save.h"
#include "image/image_tile.h"
#include "image/tile_transparency.h"

namespace platform {
class TForm;
}

namespace tavu {

class CMangaEngine;
class CMangaUndo;

// Answers of the picture writers, which live with the image formats.
enum class EImageSave { kUnavailable, kSaved, kFailed, kCancelled };

class CSaveWindow {
public:
    virtual ~CSaveWindow() = default;
    virtual CMangaEngine* GetDocument() = 0;
    virtual CMangaUndo* GetUndoHistory() = 0;
    // Owner of the message boxes and dialogs; may be null.
    virtual platform::TForm* GetForm() = 0;
    virtual TNativeSaveSettings GetNativeSaveSettings() = 0;
    virtual TLockSettings GetLockSettings() = 0;
    // PSD, BMP, TIFF, PNG, TGA and JPEG, with their questions and option windows; the picture
    // writers of formats/native/picture_save.h unless replaced.
    virtual EImageSave SaveImageFile(const std::string& path, const std::string& ext);
    // What the picture writers need of the window: the whole document flattened after the export
    // options were asked of the user (whether transparency is kept, offered when alphaAvailable; the
    // JPEG quality, asked when not 0; false when the user declined or the picture could not be made,
    // which the window has said), and the active layer copied into a grid of the canvas's size.
    // Without a window of its own nothing is asked and nothing rendered.
    virtual bool RenderToImage32(CImage32& image, bool alphaAvailable, bool& keepAlpha, int32_t& quality);
    virtual bool RenderToTiles32(CImageTile32& grid, bool alphaAvailable, bool& keepAlpha, int32_t& quality);
    virtual void CopyActiveLayer32(CImageTile32& grid) { (void)grid; }
    virtual void CopyActiveLayer8(CImageTile8& grid) { (void)grid; }
    virtual void CopyActiveLayer1(CImageTile1& grid) { (void)grid; }
    // The remembered JPEG quality ("JpegQuality"), and the quality of a JPEG export just written.
    virtual int32_t GetJpegQuality() { return 80; }
    virtual void SetJpegQuality(int32_t quality) { (void)quality; }
    // The progress window around a writer.
    virtual void ProgressBegin() {}
    virtual void ProgressEnd() {}
    // After a successful save: recent files and folders, re-layout of the windows.
    virtual void DocumentSaved(const std::string& path) { (void)path; }
};

// The progress window around a writer, closed again however the writer ends.
class CWriting {
public:
    explicit CWriting(CSaveWindow* window) : window_(window) { window_->ProgressBegin(); }
    ~CWriting() { window_->ProgressEnd(); }
    CWriting(const CWriting&) = delete;
    CWriting& operator=(const CWriting&) = delete;

private:
    CSaveWindow* window_;
};

// The filter of the save dialog and the filter index of a lower-case extension (1 for ".svk" and
// everything unknown).
extern const char* const kSaveDialogFilter;
int32_t SaveFilterIndexForExt(const std::string& ext);
// The lower-cased extension of the file name, with its dot.
std::string LowerExtension(const std::string& path);
// ".jpg", ".jpeg", ".png", ".tga", ".tif", ".tiff", ".bmp", ".svk", ".svl", ".psd".
bool IsWritableExtension(const std::string& ext);
// A path on a network share (two separators first) is probed by creating and removing a file in its
// folder; local paths are taken as writable.
bool CanWriteToFolder(const std::string& path);

// Writes the document; true when a file was written. On success the document is named by the path and
// marked saved, the lock of its former name released and the path locked. On failure name, marks and
// locks stay as they were. cancelled: the user declined or a message was already shown.
bool SaveDocumentAs(CSaveWindow* window, const std::string& path, const std::string& ext, bool* cancelled);
// Save under a given path: message 4 for an extension that cannot be written, message 12 for a save
// that failed without a message of its own.
bool SaveToFile(CSaveWindow* window, const std::string& path);
// Save As starting in the folder of the document's name (that of lastSaveFile for "Untitled").
bool SaveAs(CSaveWindow* window, std::string* lastSaveFile);
// Save As: the save dialog in the folder (or that of lastSaveFile), then SaveDocumentAs with the
// chosen name's extension; message 12 for a failed save. lastSaveFile takes the path on success.
bool SaveAsInFolder(CSaveWindow* window, const std::string& folder, std::string* lastSaveFile);

}  // namespace tavu
