// Every caption fits its control, in both interface languages, in every form the program makes: a
// caption's text, measured with its control's font, lies inside the control, inside the area its
// parents show, and under no other control of the same parent. Status bar panels, the tabs of page
// controls and the read-only fields the program fills count as captions too.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/english_windows.h"
#include "app/shell_fixture.h"
#include "formats/images/form_open_preview.h"
#include "image/runtime_info.h"
#include "platform/forms_button.h"
#include "platform/forms_check_box.h"
#include "platform/forms_combo_box.h"
#include "platform/forms_edit.h"
#include "platform/forms_label.h"
#include "platform/forms_page_control.h"
#include "platform/forms_paint_box.h"
#include "platform/forms_panel.h"
#include "platform/forms_status_bar.h"
#include "platform/test_driver.h"
#include "support/textcode/sjis_utf8.h"

namespace tavu {
namespace {

using namespace platform;

QString Shown(const std::string& sjis) {
    // What the control draws: "&&" is one "&", any other "&" marks the access key and is not drawn.
    const QString text = QString::fromUtf8(SjisToUtf8(sjis));
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

struct TSpan {
    int left, top, right, bottom;  // in the parent's client coordinates, right and bottom exclusive
};

bool Overlap(const TSpan& a, const TSpan& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A text drawn in the middle of its control.
void Centre(TSpan* span, int width) {
    span->left += (span->right - span->left - width) / 2;
    span->right = span->left + width;
}

TSpan RectOf(const TControl* c) {
    return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

constexpr int kGap = 2;

class CaptionChecker {
public:
    explicit CaptionChecker(std::string where) : where_(std::move(where)) {}

    void Check(const TWinControl* container, const std::string& path) {
        for (int i = 0; i < container->ControlCount(); ++i) {
            TControl* c = container->Controls(i);
            CheckControl(container, c, path + "/" + c->Name());
            if (auto* inner = dynamic_cast<const TWinControl*>(c)) Check(inner, path + "/" + c->Name());
        }
    }

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Report(const std::string& path, const QString& text, const std::string& why) {
        problems_.push_back(where_ + " " + path + " \"" + text.toStdString() + "\": " + why);
    }

    void CheckControl(const TWinControl* parent, TControl* c, const std::string& path) {
        QWidget* w = c->Widget();
        if (!w) return;
        const QFontMetrics fm(w->font());
        QStyle* style = w->style();
        if (auto* bar = dynamic_cast<TStatusBar*>(c)) return CheckStatusBar(bar, fm, path);
        if (auto* pages = dynamic_cast<TPageControl*>(c)) return CheckTabs(parent, pages, path);
        QString text;
        TSpan span = RectOf(c);
        int need = 0;
        if (dynamic_cast<TLabel*>(c)) {
            text = Shown(c->Caption());
            need = fm.horizontalAdvance(text);
            const auto* label = qobject_cast<QLabel*>(w);
            if (label && (label->alignment() & Qt::AlignRight))
                span.left = span.right - need;
            else if (label && (label->alignment() & Qt::AlignHCenter))
                span.left += (c->Width() - need) / 2;
            span.right = span.left + need;
        } else if (auto* check = dynamic_cast<TCheckBox*>(c)) {
            text = Shown(check->Caption());
            need = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                   style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w) +
                   fm.horizontalAdvance(text);
        } else if (auto* radio = dynamic_cast<TRadioButton*>(c)) {
            text = Shown(radio->Caption());
            need = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                   style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w) +
                   fm.horizontalAdvance(text);
        } else if (dynamic_cast<TButton*>(c)) {
            text = Shown(c->Caption());
            const auto* button = qobject_cast<QPushButton*>(w);
            const int icon = button && !button->icon().isNull() ? button->iconSize().width() + 4 : 0;
            need = fm.horizontalAdvance(text) + icon +
                   2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
            Centre(&span, fm.horizontalAdvance(text) + icon);
        } else if (dynamic_cast<TSpeedButton*>(c)) {
            const auto* button = qobject_cast<QToolButton*>(w);
            if (button && !button->icon().isNull()) return;  // a picture, its caption a hint
            text = Shown(c->Caption());
            need = fm.horizontalAdvance(text) + 4;
            Centre(&span, fm.horizontalAdvance(text));
        } else if (dynamic_cast<TGroupBox*>(c)) {
            text = Shown(c->Caption());
            // The title starts past the frame's corner and is drawn on a gap of its own.
            need = fm.horizontalAdvance(text) + 2 * fm.horizontalAdvance(' ') + 16;
            span.bottom = span.top + fm.height();
        } else if (dynamic_cast<TPanel*>(c)) {
            text = Shown(c->Caption());
            need = fm.horizontalAdvance(text) + 4;
            Centre(&span, fm.horizontalAdvance(text));
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            // A list to choose from shows each of its entries whole when chosen (what a user types
            // into an editable one is theirs).
            const auto* box = qobject_cast<QComboBox*>(w);
            if (!box || combo->Style() != TComboBoxStyle::DropDownList) return;
            QStyleOptionComboBox option;
            option.initFrom(w);
            option.rect = w->rect();
            const int field =
                style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, w).width();
            for (int i = 0; i < combo->Items().Count(); ++i) {
                const QString item = QString::fromUtf8(SjisToUtf8(combo->Items().Strings(i)));
                if (fm.horizontalAdvance(item) + 2 > field)
                    Report(path, item,
                           "needs " + std::to_string(fm.horizontalAdvance(item) + 2) + " pixels, has " +
                               std::to_string(field));
            }
            return;
        } else if (auto* edit = dynamic_cast<TEdit*>(c)) {
            // A field the program fills for reading only shows its whole text.
            const auto* line = qobject_cast<QLineEdit*>(w);
            if (!line || !line->isReadOnly()) return;
            text = Shown(edit->Text());
            need = fm.horizontalAdvance(text) + 8;
        } else {
            return;
        }
        if (text.isEmpty()) return;
        if (need > c->Width())
            Report(path, text,
                   "needs " + std::to_string(need) + " pixels, has " + std::to_string(c->Width()));
        // A check box's text ends where its need does, whatever room the box was laid out with.
        if (dynamic_cast<TCheckBox*>(c) || dynamic_cast<TRadioButton*>(c)) span.right = span.left + need;
        // The text's own line, centred in the control (a group box's title on its top edge); rows of
        // controls laid out a pixel or two into each other do not put their texts over each other.
        if (!dynamic_cast<TGroupBox*>(c)) {
            const int h = std::min(fm.height(), c->Height());
            span.top += (c->Height() - h) / 2;
            span.bottom = span.top + h;
        }
        span.top += 2;
        span.bottom -= 2;
        if (span.right > span.left) CheckRoom(parent, c, span, text, path);
    }

    // The text must be shown whole: inside each parent's client area and under no other control.
    void CheckRoom(const TWinControl* parent, const TControl* c, TSpan span, const QString& text,
                   const std::string& path) {
        if (!c->Visible()) return;
        for (int i = 0; i < parent->ControlCount(); ++i) {
            const TControl* s = parent->Controls(i);
            // A hidden paint box still holds the place where its window draws.
            if (s == c || (!s->Visible() && !dynamic_cast<const TPaintBox*>(s))) continue;
            const TSpan r = RectOf(s);
            const TSpan own = RectOf(c);
            // A frame drawn around the control is no cover.
            if (r.left <= own.left && r.top <= own.top && r.right >= own.right && r.bottom >= own.bottom)
                continue;
            // A few pixels of room between a text and the next control.
            TSpan room = span;
            room.right += kGap;
            if (Overlap(room, r))
                Report(path, text,
                       "runs under " + s->Name() + " (text " + std::to_string(span.left) + ".." +
                           std::to_string(span.right) + ", " + s->Name() + " " + std::to_string(r.left) +
                           ".." + std::to_string(r.right) + ")");
        }
        for (const TWinControl* p = parent; p; p = p->Parent()) {
            const QWidget* area = p->ContainerWidget();
            if (!area) break;
            if (span.right > area->width() || span.left < 0) {
                Report(path, text,
                       "cut by the edge of " + (p->Name().empty() ? std::string("its window") : p->Name()) +
                           " (text " + std::to_string(span.left) + ".." + std::to_string(span.right) +
                           ", edge " + std::to_string(area->width()) + ")");
                break;
            }
            if (dynamic_cast<const TForm*>(p)) break;
            // Into the grandparent's client coordinates.
            const QPoint at = area->mapTo(p->Widget(), QPoint(0, 0));
            span.left += p->Left() + at.x();
            span.right += p->Left() + at.x();
        }
    }

    // Each tab shows its caption whole (the tab row shortens a caption its tab has no room for) and
    // lies inside the area the page control's parents show.
    void CheckTabs(const TWinControl* parent, TPageControl* pages, const std::string& path) {
        auto* tabs = qobject_cast<QTabWidget*>(pages->Widget());
        if (!tabs || !pages->Visible()) return;
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < pages->PageCount(); ++i) {
            const TTabSheet* sheet = pages->Pages(i);
            if (!sheet->TabVisible()) continue;
            const std::string where = path + "/" + sheet->Name();
            const QString text = Shown(sheet->Caption());
            const std::string shown = test::TabShownText(pages, i);
            if (shown != sheet->Caption()) Report(where, text, "shown as \"" + SjisToUtf8(shown) + "\"");
            const QRect tab = bar->tabRect(i);
            const QPoint at = bar->mapTo(tabs, tab.topLeft());
            const TSpan span{pages->Left() + at.x(), pages->Top() + at.y(),
                             pages->Left() + at.x() + tab.width(), pages->Top() + at.y() + tab.height()};
            CheckRoom(parent, pages, span, text, where);
        }
    }

    void CheckStatusBar(TStatusBar* bar, const QFontMetrics& fm, const std::string& path) {
        if (bar->SimplePanel() || bar->PanelCount() == 0) return;
        for (int i = 0; i + 1 < bar->PanelCount(); ++i) {
            const QString text = Shown(bar->PanelText(i));
            const int need = fm.horizontalAdvance(text) + 6;
            if (!text.isEmpty() && need > bar->PanelWidth(i))
                Report(
                    path + "." + std::to_string(i), text,
                    "needs " + std::to_string(need) + " pixels, has " + std::to_string(bar->PanelWidth(i)));
        }
    }

    std::string where_;
    std::vector<std::string> problems_;
};

class CaptionFitTest : public ShellFixture {
protected:
    void TearDown() override {
        if (GetRuntimeInfo().language == 1) main_->SelectJapanese();
        ShellFixture::TearDown();
    }

    // Every form of the program and the open dialog's own area, in the language now in force.
    std::vector<std::string> CutCaptions(const std::string& language) {
        std::vector<std::string> problems;
        WithEveryFormShown([&](TForm* form) {
            CaptionChecker checker(language + " " + form->ClassName());
            checker.Check(form, "");
            problems.insert(problems.end(), checker.Problems().begin(), checker.Problems().end());
        });
        TFormOpenPreview open(main_);
        open.LayoutControls();
        CaptionChecker checker(language + " open dialog");
        checker.Check(open.TemplateArea(), "");
        problems.insert(problems.end(), checker.Problems().begin(), checker.Problems().end());
        return problems;
    }
};

TEST_F(CaptionFitTest, EveryCaptionOfEveryFormFitsInBothLanguages) {
    // A document window and the forms made only when needed, so that every form is there.
    TMDIChild* child = NewWindow();
    ASSERT_NE(child, nullptr);
    std::vector<TForm*> made;
    for (const TEnglishWindowLine& line : EnglishWindowLines())
        if (line.make) made.push_back(line.make());

    std::vector<std::string> problems = CutCaptions("Japanese");
    ASSERT_TRUE(main_->ChooseMenuItem("HelpEnglishItem"));
    test::Pump();
    const std::vector<std::string> english = CutCaptions("English");
    problems.insert(problems.end(), english.begin(), english.end());
    for (const std::string& p : problems) ADD_FAILURE() << p;

    for (TForm* form : made) Application().ReleaseForm(form);
    test::Pump();
}

}  // namespace
}  // namespace tavu
