// Fonts as the Parts create them: a face name (Shift-JIS), a height (negative: em height in pixels;
// positive: cell height), weight, style flags, character set and quality. Face names of the Parts and
// of documents map to installed families through one substitution table.
#pragma once

#include <memory>
#include <string>

namespace platform {

struct TLogFont {
    int height = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 0;
    // 0 default, 3 non-antialiased, 4 antialiased.
    int quality = 0;
    int pitchAndFamily = 0;
    std::string faceName;
};

struct TTextMetric {
    int tmHeight = 0;
    int tmAscent = 0;
    int tmDescent = 0;
    int tmAveCharWidth = 0;
    int tmMaxCharWidth = 0;
};

class TGdiFont {
public:
    ~TGdiFont();
    const TLogFont& LogFont() const { return log_; }
    TTextMetric Metrics() const;
    // A vertical face ("@" + a family): wide characters are drawn turned a quarter turn
    // counter-clockwise in their vertical forms, so that they stand upright once the line is turned
    // a quarter turn clockwise into a column.
    bool Vertical() const;
    // Platform side.
    struct Data;
    Data& data() const { return *data_; }
    explicit TGdiFont(const TLogFont& log);

private:
    TLogFont log_;
    std::unique_ptr<Data> data_;
};

std::shared_ptr<TGdiFont> CreateFontIndirect(const TLogFont& log);

constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
// The stock fonts: DEFAULT_GUI_FONT (the user-interface font, 12 pixels em) and SYSTEM_FONT (a
// Japanese gothic of 16 pixels cell height); null for other numbers.
std::shared_ptr<TGdiFont> GetStockFont(int which);

// The installed family (UTF-8) that a face name (Shift-JIS) is drawn with. A vertical face, "@" + a
// name, gives "@" + the family of the name.
std::string SubstituteFontFamily(const std::string& faceSjis);

}  // namespace platform
