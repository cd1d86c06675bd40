#include "panels/brushes/pattern_picture.h"

#include "brush/pattern_library.h"
#include "formats/images/picture_failure.h"
#include "formats/images/psd_probe.h"
#include "image/picture_limits.h"
#include "panels/brushes/brush_bitmap.h"
#include "support/path_text.h"

namespace tavu {

bool ReadPatternPicture(const std::string& path, CImage32* image, std::string* why) {
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    if (why) why->clear();
    if (ext == ".bmp") return LoadBmpColour(image, path, why);
    return LoadPictureFile(path, EPictureUse::kPattern, image, why);
}

int32_t ReadPatternPlanes(const std::string& path, CImage1* plane1, CImage8* plane8) {
    // PSD files too hold the pattern limit from their header. A picture read as 32 bits after all
    // gives its own reason; the grey and bilevel readers' are passed over.
    CPictureUseScope use(EPictureUse::kPattern);
    CPictureFailureScope failure;
    std::string ext = GetPathExtension(path);
    StringToLower(&ext);
    if (ext != ".psd") return LoadPatternPlanes(path, plane1, plane8);
    int32_t depth = 0;
    if (!ProbePsdDepth(path, &depth)) return 32;
    if (depth == 1 && LoadPsdMono(path, nullptr, plane1)) return 1;
    if (depth == 8 && LoadPsdMono(path, plane8, nullptr)) return 8;
    return 32;
}

}  // namespace tavu
