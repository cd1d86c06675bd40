/*
 * Keeps an image control's pixels in a QImage inside its widget, which paints them unscaled from
 * the top left corner. Both ways of setting the picture store 32-bit ARGB there and then go
 * through PictureChanged, which resizes if asked and repaints. Sizes are read back from that same
 * QImage, so there is no second copy to keep in step.
 */
#include "platform/forms_image.h"

#include <QImage>

#include "platform/gdi_canvas.h"
#include "platform/qt_hosts.h"

namespace platform {

namespace detail {

// The widget of an image control holds the picture and paints it.
class ImageWidget : public Host<QWidget> {
public:
    explicit ImageWidget(TImage* image) : Host<QWidget>(image) {}
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(0, 0, picture);
    }
};

QImage* PictureOf(TImage* image) {
    auto* w = dynamic_cast<ImageWidget*>(image->Widget());
    return w ? &w->picture : nullptr;
}

}  // namespace detail

TImage::TImage(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new detail::ImageWidget(this);
    // One opaque white pixel, so the size queries and painting have a real image before a picture
    // is set.
    w->picture = QImage(1, 1, QImage::Format_ARGB32);
    w->picture.fill(0xFFFFFFFFu);
    w->resize(105, 105);
    AttachWidget(w);
}

TImage::~TImage() {
    delete canvas_;
}

void TImage::SetPicture(const uint32_t* pixels, int width, int height) {
    // This QImage only wraps the caller's pixels, with rows of width * 4 bytes (16 wide: 64);
    // copy() below takes its own, so the caller may free them afterwards.
    QImage img(reinterpret_cast<const uchar*>(pixels), width, height, qsizetype(width) * 4,
               QImage::Format_ARGB32);
    *detail::PictureOf(this) = img.copy();
    PictureChanged();
}

bool TImage::LoadPicturePng(const uint8_t* data, size_t size) {
    QImage img;
    // Bytes that fail to decode leave the old picture and size in place.
    if (!img.loadFromData(data, int(size), "PNG")) return false;
    *detail::PictureOf(this) = img.convertToFormat(QImage::Format_ARGB32);
    PictureChanged();
    return true;
}

void TImage::PictureChanged() {
    const QImage* pic = detail::PictureOf(this);
    if (autoSize_) SetBounds(Left(), Top(), pic->width(), pic->height());
    widget_->update();
}

int TImage::PictureWidth() const {
    return detail::PictureOf(const_cast<TImage*>(this))->width();
}
int TImage::PictureHeight() const {
    return detail::PictureOf(const_cast<TImage*>(this))->height();
}

TCanvas* TImage::Canvas() {
    // Made on first use and kept until the destructor deletes it.
    if (!canvas_) canvas_ = new TCanvas(this);
    return canvas_;
}

}  // namespace platform
