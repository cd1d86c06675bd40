/*
 * Converts text both ways by passing through UTF-8, which the tavu converters and QString share,
 * and removes access-key marks from captions.
 */
#include "platform/qt_text.h"

#include "support/textcode/sjis_utf8.h"

namespace platform {

QString ToQString(const std::string& sjis) {
    bool ascii = true;
    for (unsigned char c : sjis) {
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return QString::fromLatin1(sjis.data(), qsizetype(sjis.size()));
    const std::string utf8 = tavu::SjisToUtf8(sjis);
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return tavu::Utf8ToSjis(std::string(utf8.constData(), size_t(utf8.size())));
}

bool FromQStringExact(const QString& text, std::string& sjis) {
    const QByteArray utf8 = text.toUtf8();
    const std::string original(utf8.constData(), size_t(utf8.size()));
    std::string converted = tavu::Utf8ToSjis(original);
    // Converting back exposes a loss: a character replaced or dropped makes the result differ, and
    // sjis then keeps its old value.
    if (tavu::SjisToUtf8(converted) != original) return false;
    sjis = std::move(converted);
    return true;
}

QString StripAccelerators(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and copies the next character unexamined, so "A&&B&C" gives "A&BC"; an
        // "&" at the very end stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

}  // namespace platform
