// The one table that maps the face names of the program and its documents to installed families. Names
// are compared as UTF-8; a face that is installed under its own name is used as it is, and any other
// absent face is drawn with the proportional Japanese gothic. A vertical face ("@" + a name) maps to
// the vertical face of the name's family, so that documents keep both their vertical writing and
// their typeface.
#include <QFontDatabase>
#include <string>

#include "platform/gdi_font.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

struct Substitute {
    const char* face;    // UTF-8
    const char* family;  // UTF-8
};

constexpr Substitute kSubstitutes[] = {
    {"MS UI Gothic", "IPAPGothic"},      {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
    {"ＭＳ ゴシック", "IPAGothic"},      {"MS Gothic", "IPAGothic"},        {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},          {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},
    {"Tahoma", "DejaVu Sans Condensed"},
};

constexpr const char* kFallbackFamily = "IPAPGothic";

std::string HorizontalFamily(const std::string& faceSjis) {
    const QString face = ToQString(faceSjis);
    const QByteArray utf8 = face.toUtf8();
    for (const Substitute& s : kSubstitutes)
        if (utf8 == s.face) return s.family;
    if (!face.isEmpty() && QFontDatabase::hasFamily(face))
        return std::string(utf8.constData(), size_t(utf8.size()));
    return kFallbackFamily;
}

}  // namespace

std::string SubstituteFontFamily(const std::string& faceSjis) {
    if (!faceSjis.empty() && faceSjis[0] == '@') return "@" + HorizontalFamily(faceSjis.substr(1));
    return HorizontalFamily(faceSjis);
}

}  // namespace platform
