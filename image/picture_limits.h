// The largest picture a file reader accepts, by what the picture is read for. A few hundred bytes
// of a hostile file can declare a picture of gigabytes, so every reader checks the size its header
// declares, and the memory it will hold while reading, against the limit of the use in force before
// it allocates anything. The table of limits (PictureSizeLimit) is the one place where they are
// stated; the caller that knows the use (the open front end, the preview, the clipboard paste, the
// picture object, pattern and brush tip loaders) puts a CPictureUseScope around its reader.
//
// Beside the uses, a budget of pixels that tests and fuzz targets lower holds for every reader.
#pragma once

#include <cstdint>
#include <string>

namespace tavu {

constexpr int32_t kMaxImageSide = 32760;

// What a picture is read for.
enum class EPictureUse : uint8_t {
    // File > Open and dropped files, a scanned page: a new document of the picture's size. The
    // use in force when no scope names another.
    kDocument,
    // A picture pasted from the clipboard, into a layer or a new document.
    kClipboard,
    // A picture object of a vector layer, placed on the canvas like a layer (also the pictures
    // inside vector-layer and document files).
    kObjectImage,
    // The open dialogs' preview of the chosen file, read again at every change of the selection.
    kPreview,
    // A screen tone or texture, repeated over the canvas.
    kPattern,
    // The tip of a bitmap brush, drawn at most 500 pixels wide.
    kBrushTip,
};

struct TPictureSizeLimit {
    // Largest width and height.
    int32_t side;
    // Largest width x height. A reader may hold 4 bytes for each of these pixels while reading (the
    // picture it fills included): one whose working memory is larger per pixel takes fewer.
    int64_t pixels;
    // What the use is called in the reasons the readers give ("a brush tip").
    const char* name;
};
TPictureSizeLimit PictureSizeLimit(EPictureUse use);

// While one lives, the readers hold the limit of its use, or the smaller one of a scope around it:
// a scope never loosens the limit it is nested in.
class CPictureUseScope {
public:
    explicit CPictureUseScope(EPictureUse use);
    ~CPictureUseScope();
    CPictureUseScope(const CPictureUseScope&) = delete;
    CPictureUseScope& operator=(const CPictureUseScope&) = delete;

private:
    TPictureSizeLimit previous_;
};

// The limit in force: the innermost scope's (a document's when there is none), within the budget.
TPictureSizeLimit CurrentPictureLimit();

// 32760 x 32760 unless lowered.
int64_t GetPicturePixelBudget();
void SetPicturePixelBudget(int64_t pixels);

// How many times a reader may go over the pixels of the use's largest picture while it decodes one:
// the scans of a progressive JPEG each go over the pixels of the colour components they name again,
// and a file of a few hundred bytes can hold thousands of them. libjpeg's own progressive script
// goes over a picture 6 (grey) to 14 times (colour at full resolution), but the memory its
// coefficients take already holds such a picture to 2/3 of the use's pixels (grey) or less (2/5 for
// colour at full resolution), so that it goes over those fewer than 6 times.
constexpr int64_t kPicturePasses = 8;

// What the layers of one document may hold together, in pixels: four layers of the largest canvas
// (16 GB if every pixel were kept at 32 bits; empty tiles are not kept, and single-coloured layers
// are kept at 8 or 1 bits), or four times the budget when that is lowered. A reader of a layered
// file counts its layers' rectangles against it before it makes any layer.
int64_t DocumentPixelBudget();

// Both sides 1 .. the limit's side and their product within the limit's pixels.
bool IsPictureSizeAllowed(int64_t width, int64_t height);
// The same, and workBytes (everything the reader holds for the picture at once, the picture it
// fills included, beyond the file's own bytes) within 4 bytes for each of the limit's pixels.
bool IsPictureMemoryAllowed(int64_t width, int64_t height, int64_t workBytes);

// The same, and `visits` (the pixels a reader goes over in all its passes over the data together)
// within kPicturePasses over the limit's pixels.
bool IsPictureWorkAllowed(int64_t width, int64_t height, int64_t visits);

// The reasons for a refusal by the checks above: "the picture's size is outside 1 to 32760
// pixels", "the picture (5000 x 5000 pixels) is larger than a brush tip may be", "the picture
// (20000 x 20000 pixels) needs more memory to read than a document may take".
std::string PictureSizeRefusal(int64_t width, int64_t height);
std::string PictureMemoryRefusal(int64_t width, int64_t height);
// "the picture (8000 x 8000 pixels) takes more work to read than a preview may take".
std::string PictureWorkRefusal(int64_t width, int64_t height);

}  // namespace tavu
