#include "platform/forms_status_bar.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/paint_retry.h"
#include "platform/qt_hosts.h"
#include "platform/qt_text.h"

namespace platform {

namespace {

class StatusWidget : public detail::Host<QWidget> {
public:
    explicit StatusWidget(TStatusBar* bar) : Host<QWidget>(bar), bar_(bar) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::WindowText));
        auto cell = [&](const QRect& r, const std::string& text) {
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(r.adjusted(0, 1, -2, -1));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 1, -3, -1), Qt::AlignVCenter | Qt::AlignLeft, ToQString(text));
        };
        if (bar_->SimplePanel() || bar_->PanelCount() == 0) {
            cell(rect(), bar_->SimpleText());
            return;
        }
        int x = 0;
        for (int i = 0; i < bar_->PanelCount(); ++i) {
            const int w = i + 1 == bar_->PanelCount() ? std::max(0, width() - x) : bar_->PanelWidth(i);
            cell(QRect(x, 0, w, height()), bar_->PanelText(i));
            x += w;
        }
    }

private:
    TStatusBar* bar_;
};

}  // namespace

TStatusBar::TStatusBar(TWinControl* parent, std::string name) : TControl(parent, std::move(name)) {
    auto* w = new StatusWidget(this);
    w->resize(200, 19);
    AttachWidget(w);
    SetAlign(TAlign::Bottom);
}

void TStatusBar::SetSimplePanel(bool simple) {
    simplePanel_ = simple;
    widget_->update();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    if (simpleText_ == text) return;
    simpleText_ = text;
    // Shown at the next paint, as a status bar's new text is everywhere: painting at once would
    // paint everything else waiting in the window too, a new document window half set up among it,
    // and wait for the display at each text. Work that runs long without the loop repaints itself.
    widget_->update();
}

int TStatusBar::AddPanel(int width) {
    panels_.push_back(Panel{std::string(), width});
    widget_->update();
    return int(panels_.size()) - 1;
}

std::string TStatusBar::PanelText(int index) const {
    if (index < 0 || index >= PanelCount()) return std::string();
    return panels_[size_t(index)].text;
}

void TStatusBar::SetPanelText(int index, const std::string& text) {
    if (index < 0 || index >= PanelCount() || panels_[size_t(index)].text == text) return;
    panels_[size_t(index)].text = text;
    widget_->update();
}

int TStatusBar::PanelWidth(int index) const {
    if (index < 0 || index >= PanelCount()) return 0;
    // A panel is never narrower than its text, as labels and check boxes grow with their captions:
    // the fonts here are not those the windows were laid out for, and English texts run longer.
    const Panel& panel = panels_[size_t(index)];
    if (panel.text.empty()) return panel.width;
    const int need = QFontMetrics(widget_->font()).horizontalAdvance(ToQString(panel.text)) + 6;
    return std::max(panel.width, need);
}

void TStatusBar::SetPanelWidth(int index, int width) {
    if (index < 0 || index >= PanelCount()) return;
    panels_[size_t(index)].width = width;
    widget_->update();
}

void TStatusBar::ShowHintText(const std::string& hint) {
    if (simplePanel_ || panels_.empty())
        SetSimpleText(hint);
    else
        SetPanelText(0, hint);
}

}  // namespace platform
