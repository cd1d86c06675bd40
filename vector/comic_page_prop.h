// The page guide of a comic page object: the drawing area inside the finished page, the page and
// its bleed, for one page or a two-page spread. Lengths in centimetres; whoever draws the guide
// converts them through the document's resolution.
#pragma once

namespace tavu {

struct TComicPageProp {
    // The inner frame, where the drawing goes.
    double innerWidth = 18.0;
    double innerHeight = 27.0;
    // The finished page.
    double outerWidth = 22.0;
    double outerHeight = 31.0;
    // Bleed beyond the finished page.
    double cutSize = 0.3;
    // A two-page spread, its pages openOffset apart from the centre each.
    bool open = false;
    double openOffset = 0.0;

    // The two page presets; each sets all seven fields, so both end a spread.
    void SetSubmissionSize();
    void SetDoujinshiSize();
};

}  // namespace tavu
