// The largest picture a file reader accepts, by what the picture is read for. A few hundred bytes
// of a hostile file can declare a picture of gigabytes, so every reader checks the size its header
// declares against the limit of the use in force before it allocates anything, and then weighs the
// memory it will hold while reading against what the use may take, 4 bytes for each of the limit's
// pixels, and what the program can still have (document/picture_weight.h). The table of limits
// (PictureSizeLimit) is the one place where they are stated; the caller that knows the use (the
// open front end, the preview, the clipboard paste, the picture object, pattern and brush tip
// loaders) puts a CPictureUseScope around its reader.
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
    // A picture pasted from the clipboard into the active document, whose paste has weighed the
    // layer or object it makes of it from the picture's header: the reader weighs only its own.
    kPastedIntoDocument,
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
    // picture it fills and what the use makes of it included, beyond the file's own bytes): one
    // whose working memory is larger per pixel takes fewer.
    int64_t pixels;
    // What the use is called in the reasons the readers give ("a brush tip").
    const char* name;
    // The picture becomes a layer of a new document (File > Open, a paste): the readers weigh the
    // document made of it with the picture (document/picture_weight.h).
    bool document;
    // The name in the Japanese interface (UTF-8), for the memory messages, which follow the
    // interface language.
    const char8_t* japaneseName;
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

// Both sides 1 .. the limit's side and their product within the limit's pixels.
bool IsPictureSizeAllowed(int64_t width, int64_t height);

// The same, and `visits` (the pixels a reader goes over in all its passes over the data together)
// within kPicturePasses over the limit's pixels.
bool IsPictureWorkAllowed(int64_t width, int64_t height, int64_t visits);

// The reasons for a refusal by the checks above: "the picture's size is outside 1 to 32760
// pixels", "the picture (5000 x 5000 pixels) is larger than a brush tip may be".
std::string PictureSizeRefusal(int64_t width, int64_t height);
// "the picture (8000 x 8000 pixels) takes more work to read than a preview may take".
std::string PictureWorkRefusal(int64_t width, int64_t height);

}  // namespace tavu
