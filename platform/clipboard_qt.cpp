// The system clipboard through Qt. The program's own data travel under private types that keep
// them byte for byte; beside them go a plain picture and plain text for other programs. The
// pictures other programs offer are handed over as the bytes of their types, undecoded: the
// toolkit's decoder gives up on a picture larger than its own allocation limit, and the program reads
// them with its own readers, which weigh a picture against the memory there is.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

#include <cstring>
#include <memory>
#include <utility>

#include "platform/clipboard.h"
#include "platform/dib_qimage.h"
#include "support/textcode/sjis_utf8.h"

namespace platform {

namespace {

const QString kBlockType = QStringLiteral("application/x-sorvel-block");
const QString kDibType = QStringLiteral("application/x-sorvel-dib");
const QString kTextType = QStringLiteral("application/x-sorvel-sjis-text");
// The toolkit's own type of a picture: offering it offers the picture in every form the toolkit
// writes (PNG, BMP, JPEG ...), each made when another program asks for it.
const QString kPictureType = QStringLiteral("application/x-qt-image");

// The program's own converter, so that Japanese text crosses to and from other programs without
// any set-up; applications and tests may install others.
struct Converters {
    ClipboardTextConverter toUtf8 = [](const std::string& sjis) { return tavu::SjisToUtf8(sjis); };
    ClipboardTextConverter toSjis = [](const std::string& utf8) { return tavu::Utf8ToSjis(utf8); };
};

Converters& Text() {
    static Converters converters;
    return converters;
}

QByteArray Bytes(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

std::vector<uint8_t> Vector(const QByteArray& a) {
    return std::vector<uint8_t>(a.begin(), a.end());
}

// The program's content as the system clipboard holds it. A copied page is hundreds of megabytes:
// its bitmap is kept once, as the program made it, and the picture other programs are offered is
// made from it only while one of them takes it, then given up again.
class ProgramMimeData : public QMimeData {
public:
    explicit ProgramMimeData(std::vector<uint8_t>&& dib) : dib_(std::move(dib)) {}
    const std::vector<uint8_t>& Dib() const { return dib_; }

    QStringList formats() const override {
        QStringList types = QMimeData::formats();
        if (!dib_.empty()) types << kDibType << kPictureType;
        return types;
    }

protected:
    QVariant retrieveData(const QString& type, QMetaType meta) const override {
        if (!dib_.empty() && type == kDibType)
            return QByteArray(reinterpret_cast<const char*>(dib_.data()), qsizetype(dib_.size()));
        if (!dib_.empty() && type == kPictureType) {
            // Null when the memory for it cannot be had: the other program then gets nothing.
            const QImage image = DibToQImage(dib_.data(), dib_.size());
            return image.isNull() ? QVariant() : QVariant(image);
        }
        return QMimeData::retrieveData(type, meta);
    }

private:
    std::vector<uint8_t> dib_;
};

class QtClipboardStore : public ClipboardStore {
public:
    bool Has(uint32_t format) override {
        const QMimeData* m = Data();
        if (m == nullptr) return false;
        switch (format) {
            case kClipboardPrivate:
                return m->hasFormat(kBlockType);
            case kClipboardDib:
                return m->hasFormat(kDibType);
            case kClipboardText:
                return m->hasFormat(kTextType) || m->hasText();
            default:
                return false;
        }
    }

    bool Get(uint32_t format, std::vector<uint8_t>& data) override {
        data.clear();
        const QMimeData* m = Data();
        if (m == nullptr) return false;
        switch (format) {
            case kClipboardPrivate:
                if (!m->hasFormat(kBlockType)) return false;
                data = Vector(m->data(kBlockType));
                return true;
            case kClipboardDib:
                // The program's own bitmap is copied where it lies, not through the toolkit's
                // copy of it.
                if (const auto* own = dynamic_cast<const ProgramMimeData*>(m)) {
                    data = own->Dib();
                    return !data.empty();
                }
                if (!m->hasFormat(kDibType)) return false;
                data = Vector(m->data(kDibType));
                return true;
            case kClipboardText: {
                if (m->hasFormat(kTextType)) {
                    data = Vector(m->data(kTextType));
                    return true;
                }
                if (!m->hasText()) return false;
                const std::string sjis = Text().toSjis(m->text().toStdString());
                data.assign(sjis.begin(), sjis.end());
                data.push_back(0);
                return true;
            }
            default:
                return false;
        }
    }

    bool Put(std::map<uint32_t, std::vector<uint8_t>> formats) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        std::vector<uint8_t> dib;
        if (auto it = formats.find(kClipboardDib); it != formats.end()) dib = std::move(it->second);
        auto* mime = new ProgramMimeData(std::move(dib));
        for (const auto& [format, data] : formats) {
            if (format == kClipboardPrivate) {
                mime->setData(kBlockType, Bytes(data));
            } else if (format == kClipboardText) {
                mime->setData(kTextType, Bytes(data));
                // The text ends at its first zero byte.
                std::string text(data.begin(), data.end());
                text.resize(std::strlen(text.c_str()));
                mime->setText(QString::fromStdString(Text().toUtf8(text)));
            }
        }
        clipboard->setMimeData(mime);
        return true;
    }

    std::vector<std::string> FileTypes() override {
        std::vector<std::string> types;
        const QMimeData* m = Data();
        if (m == nullptr) return types;
        for (const QString& type : m->formats()) types.push_back(type.toStdString());
        return types;
    }

    bool GetFile(const std::string& type, std::vector<uint8_t>& data) override {
        data.clear();
        const QMimeData* m = Data();
        const QString name = QString::fromStdString(type);
        if (m == nullptr || !m->hasFormat(name)) return false;
        data = Vector(m->data(name));
        return true;
    }

private:
    static const QMimeData* Data() {
        QClipboard* clipboard = QGuiApplication::clipboard();
        return clipboard != nullptr ? clipboard->mimeData() : nullptr;
    }
};

}  // namespace

std::unique_ptr<ClipboardStore> CreateQtClipboardStore() {
    return std::make_unique<QtClipboardStore>();
}

void SetClipboardTextConverters(ClipboardTextConverter sjisToUtf8, ClipboardTextConverter utf8ToSjis) {
    Converters defaults;
    Text().toUtf8 = sjisToUtf8 ? std::move(sjisToUtf8) : defaults.toUtf8;
    Text().toSjis = utf8ToSjis ? std::move(utf8ToSjis) : defaults.toSjis;
}

}  // namespace platform
