/*
 * Text is drawn in 32-bit colour and reduced to one bit per pixel only when read back. Create
 * makes a black image and a device context that draws straight into it; Rows thresholds that image
 * into a packed buffer, rebuilt on each call. What the returned reference shows therefore lasts
 * only until the next Rows, Create or Free.
 */
#include "platform/gdi_mono_dib_section.h"

#include <QImage>

#include "platform/memory_backstop.h"
#include "platform/qt_device_context.h"

namespace platform {

struct TMonoDibSection::Data {
    QImage image;
};

TMonoDibSection::TMonoDibSection() = default;
TMonoDibSection::~TMonoDibSection() {
    Free();
}

void TMonoDibSection::Free() {
    // The context holds a bare pointer to the image, so it goes first.
    dc_.reset();
    data_.reset();
    rows_.clear();
    width_ = height_ = 0;
}

bool TMonoDibSection::Create(int width, int height) {
    Free();
    if (width <= 0 || height <= 0 || int64_t(width) * height > (int64_t(1) << 28)) return false;
    // The toolkit takes the pixels from the C heap, where operator new's backstop does not reach.
    if (!RoomForLargeBlock(size_t(width) * size_t(height) * 4)) return false;
    data_ = std::make_unique<Data>();
    data_->image = QImage(width, height, QImage::Format_RGB32);
    if (data_->image.isNull()) {
        data_.reset();
        return false;
    }
    data_->image.fill(0xFF000000u);
    width_ = width;
    height_ = height;
    auto impl = std::make_unique<TDeviceContext::Impl>();
    impl->kind = TDeviceContext::Impl::Kind::Mono;
    impl->image = &data_->image;
    dc_ = std::make_unique<TDeviceContext>(std::move(impl));
    dc_->SetTextColor(0xFFFFFF);
    dc_->SetBkTransparent(true);
    return true;
}

const std::vector<uint8_t>& TMonoDibSection::Rows() {
    rows_.assign(size_t(Stride()) * size_t(height_), 0);
    if (!data_) return rows_;
    for (int y = 0; y < height_; ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(data_->image.constScanLine(y));
        // Flips the rows: in a 40 x 20 section (stride 8), y = 0 starts at byte 152 and y = 19 at
        // byte 0.
        uint8_t* dst = rows_.data() + size_t(height_ - 1 - y) * size_t(Stride());
        for (int x = 0; x < width_; ++x) {
            const uint32_t v = src[x];
            // The weights sum to 1000: pure green gives 149 and sets its bit, pure red gives 76
            // and does not.
            const int lum =
                (int((v >> 16) & 0xFF) * 299 + int((v >> 8) & 0xFF) * 587 + int(v & 0xFF) * 114) / 1000;
            if (lum >= 128) dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
        }
    }
    return rows_;
}

}  // namespace platform
