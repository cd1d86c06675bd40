// Forms: top-level windows (plain, tool window, dialog), the multiple-document frame and its document
// windows. A form of the program derives from TForm; its constructor creates the components with their
// names, positions and captions, and its handlers are ordinary member functions. Every live form is
// registered under its class name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms_control.h"

class QWidget;
class QMdiArea;
class QSize;

namespace platform {

namespace detail {
struct TFrameButtons;
}

class TMainMenu;
class TMenuItem;
class TCanvas;
class TButton;

// Window messages that forms receive through Dispatch.
constexpr uint32_t WM_COPYDATA = 0x4A;
constexpr uint32_t WM_DROPFILES = 0x233;

struct TMessage {
    uint32_t Msg = 0;
    uintptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// The copy-data record of a hand-off (LParam of WM_COPYDATA points at it).
struct TCopyDataStruct {
    uintptr_t dwData = 0;
    uint32_t cbData = 0;
    const void* lpData = nullptr;
};

enum class TPosition : uint8_t { Designed, Default, ScreenCenter, MainFormCenter };

// Border icons (a bit set).
using TBorderIcons = uint8_t;
constexpr TBorderIcons biSystemMenu = 1;
constexpr TBorderIcons biMinimize = 2;
constexpr TBorderIcons biMaximize = 4;

// The width of a window manager's frame on each side of a window.
struct TWindowFrame {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TWindowFrame&) const = default;
};

class TForm : public TWinControl {
public:
    // className is the form's class name ("TFormLayer"), the key of the registry of live forms.
    explicit TForm(std::string className, TFormStyle style = TFormStyle::Normal,
                   TBorderStyle border = TBorderStyle::Sizeable);
    ~TForm() override;

    const std::string& ClassName() const { return className_; }
    // A number no other form of this run has had, so that records kept about a form are never taken
    // for another form that later lives at the same address.
    uint64_t Serial() const { return serial_; }
    TForm* ParentForm() const override { return const_cast<TForm*>(this); }
    QWidget* ContainerWidget() const override { return client_; }
    // The toolkit window of the form (for a document window, the sub-window in the frame).
    QWidget* WindowWidget() const;

    std::string Caption() const override { return TControl::Caption(); }

    // Outer frame in screen pixels (a document window: relative to the frame's workspace), the window
    // manager's frame included, in every read and write and whether or not the window has been shown:
    // a window placed before the window manager has framed it is placed as if it had the frame last
    // seen on a window of its kind, and placed again when its own frame comes, so that its outer
    // rectangle stays where it was put (or, after SetClientSize, its client area keeps its size).
    // Window managers differ in where they put a window they frame (some keep its client area where
    // it was, some its frame, some move it by a part of the frame): until the frame has come and the
    // window stands where it was put, the place it was put at is held, put again when the window
    // manager moved the window elsewhere, and answered by Left and Top. A window shown again holds
    // the place it had.
    int Left() const override;
    int Top() const override;
    int Width() const override;
    int Height() const override;
    // At the size the form has already, a move that keeps the client area's size.
    void SetBounds(int left, int top, int width, int height) override;
    // The outer rectangle given exactly, whatever the form's size now (a placement read back).
    void SetFrameBounds(int left, int top, int width, int height);
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetClientWidth(int w) { SetClientSize(w, ClientHeight()); }
    void SetClientHeight(int h) { SetClientSize(ClientWidth(), h); }
    void SetClientSize(int w, int h);

    TFormStyle FormStyle() const { return style_; }
    TBorderStyle BorderStyle() const { return border_; }
    // Whether the user may drag the edges: only sizeable borders (and document windows) allow it.
    bool UserSizable() const;
    void SetBorderStyle(TBorderStyle border);
    void SetBorderIcons(TBorderIcons icons);
    void SetFormPosition(TPosition position) { position_ = position; }
    // Whether the window is brought onto the screen, its title bar into the work area, as it shows
    // and as its frame comes (see KeptOnScreen). A window whose place the program keeps on the screen
    // itself, as it lays out the tool windows, is left where the program puts it.
    void SetKeepOnScreen(bool keep) { keepOnScreen_ = keep; }
    // Brings the window onto the screen it stands on now, whether or not it is kept there as it
    // shows: moved as little as it takes, its title bar into the work area, and made smaller where
    // the user may size it and the screen is smaller than the window. Nothing for a maximised or
    // minimised window, a document window, or on a platform that shows no windows. Answers whether
    // the window moved or changed size.
    bool BringOnScreen();
    // Whether the window manager's frame of this window has been seen (a shown window, on a desktop
    // whose window manager draws frames), or the window has none (it draws its own caption, or the
    // platform shows no windows).
    bool FrameSeen() const { return framed_ || !Watched(); }
    // Whether the window manager draws no frame around the window (see FrameButtons).
    bool Frameless() const;
    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void BringToFront();
    bool Active() const;

    // Closes as the user's close box does: OnCloseQuery, then OnClose, then the action.
    void Close();
    // Asks OnCloseQuery (and for the frame, every document window's first); true when closing may go on.
    bool CloseQuery();
    // Shows the form modal to the application and answers its ModalResult once a button or code set it.
    int ShowModal();
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    bool IsModal() const { return modal_; }

    TMainMenu* Menu() const { return menu_; }
    TCanvas* Canvas();

    // Multiple-document frame.
    TForm* ActiveMDIChild() const;
    int MDIChildCount() const;
    // Stacking order, active first.
    TForm* MDIChildren(int index) const;
    void Cascade();
    void Tile();
    QMdiArea* MdiArea() const { return mdiArea_; }

    // Receives WM_COPYDATA and WM_DROPFILES.
    virtual void Dispatch(TMessage& message) { (void)message; }
    // Files may be dropped onto the form (they arrive as WM_DROPFILES).
    void SetAcceptFiles(bool accept);

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;

    // Runs OnCreate (the application does it when it creates the form).
    void DoCreate() { Fire(OnCreate, this); }
    void DoDestroy() { Fire(OnDestroy, this); }

    // Platform side: the close box, activation, showing.
    void HandleCloseRequest();
    void HandleShown(bool shown);
    void HandleMoved() const { FollowFrame(); }
    // The window manager changed what it says of the window's frame, or whether it manages it.
    void HandleFrameReport();
    // The window was minimised or restored, by the program or the window manager.
    void HandleWindowState();
    void HandleActivation(bool active);
    // Enter and Escape in a form: the focused or default button, or the cancel button. Answers whether
    // a button took the key.
    bool HandleDialogKey(int vk, QWidget* focus);

private:
    friend class TMainMenu;
    friend class TButton;
    void SetMenu(TMainMenu* menu);
    void LayoutWindow();
    void ApplyCaption() override;
    void ApplyWindowFlags();
    void PlaceAtShow();
    // Whether the window is kept on the screen as it shows and as its frame comes: every top-level
    // window but the main window, whose place the program's start gives, and those the program keeps
    // on the screen itself (SetKeepOnScreen), on a platform that shows windows.
    bool KeptOnScreen() const;
    // Moves the window onto the screen it stands on (most of it), its title bar into the work area,
    // and makes it smaller where it cannot be otherwise and the user may size it.
    void FitOnScreen();
    // The same for the place held while the frame comes, with the frame the window has now.
    void FitHeldPlace();
    // How high the title bar is by which the user drags the window: the window manager's, or the
    // caption the window draws itself.
    int TitleHeight() const;
    // Sizes the toolkit window, keeping a fixed-border form at that size for the user.
    void ResizeWindow(int w, int h);
    // Moves the outer frame, the client area keeping its size.
    void MoveWindow(int left, int top);
    // Puts the toolkit window's client rectangle (the window without the window manager's frame).
    void PlaceWindow(int left, int top, int w, int h);
    // Whether the window manager has framed the window, shown, and the frame it draws around it then
    // (none, where it draws none around a window it frames).
    bool FrameNow(TWindowFrame* frame) const;
    // The frame a window not framed yet is placed with: the one the window manager said it will
    // draw, asked once before the window is first placed, else the one last seen on a window of its
    // kind (GuessedFrame, which does not ask).
    TWindowFrame ExpectedFrame();
    TWindowFrame GuessedFrame() const;
    // Takes the window's frame once the window manager has drawn it, placing the window again when
    // it differs from the frame assumed so far.
    void FollowFrame() const;
    // Watches a shown window until its frame comes and it stands at the place held for it.
    void WatchFrame();
    // Whether a shown window is watched for its frame: a top-level window that the window manager
    // frames, on a platform that shows windows.
    bool Watched() const;
    // Holds the outer place left, top (and, with the outer size given, width, height) until the
    // window manager has framed the window there.
    void HoldPlace(int left, int top, int width, int height);
    // Puts the window again at the place held once the window manager has framed it elsewhere.
    void KeepHeldPlace();
    // The frame and its buttons as the border style and border icons give them.
    detail::TFrameButtons FrameButtons() const;
    // Tells the window manager of a window with the close button alone, or of a tool window without
    // buttons, that it is a toolbar, and of a window with its own caption what it may do with it.
    void ApplyDecorations();
    // Brings the window back from the task bar when it has no minimise button: the window manager
    // may still offer to minimise it (a key of its own, the task bar), and the program offers no
    // way back for every such window.
    void LeaveMinimized();
    // Gives the form a caption of its own, or takes it away, as its frame asks (see FrameButtons).
    void UpdateOwnCaption();
    // The client area's size as the window's size gives it, and the window sized to give the client
    // area that size again (after what the window draws around it changed).
    QSize WindowClientSize() const;
    void KeepClientSize(const QSize& client);

    std::string className_;
    uint64_t serial_ = 0;
    TFormStyle style_;
    TBorderStyle border_;
    TBorderIcons icons_ = biSystemMenu | biMinimize | biMaximize;
    // The frame the window's place was worked out with, whether it has been seen on this window,
    // whether the window has been placed, and whether the size last given was the outer one
    // (SetBounds) rather than the client area's.
    mutable TWindowFrame frame_;
    mutable bool framed_ = false;
    bool placed_ = false;
    bool outerSize_ = false;
    // The outer rectangle held for the window while it waits for its frame (see Left), and how
    // often the window has been put there again.
    bool holding_ = false;
    int heldLeft_ = 0, heldTop_ = 0, heldWidth_ = 0, heldHeight_ = 0;
    int heldPlacings_ = 0;
    int frameWatchTicks_ = 0;
    // Ticks since the frame was seen, while the window is watched.
    int framedTicks_ = 0;
    // When the watch began (ms of a steady clock), and whether it waits for the frame past its ticks:
    // a window manager runs that says what frames it draws, and frames a shown window sooner or later.
    int64_t watchStartMs_ = 0;
    bool awaitFrame_ = false;
    // What the window manager says: whether it manages the window, and the frame it draws around it
    // (if it has said); and the frame it said it will draw, asked before the window was first placed.
    bool wmManaged_ = false, wmFramed_ = false;
    TWindowFrame wmFrame_;
    bool frameAsked_ = false, frameAnnounced_ = false;
    TWindowFrame announcedFrame_;
    TPosition position_ = TPosition::Designed;
    // The window has been shown before (a window never placed is placed at its first show).
    bool shownBefore_ = false;
    bool keepOnScreen_ = true;
    QWidget* client_ = nullptr;
    QWidget* subWindow_ = nullptr;
    QMdiArea* mdiArea_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TCanvas* canvas_ = nullptr;
    int modalResult_ = 0;
    bool modal_ = false;
    void* modalLoop_ = nullptr;
    // Its result is set and its modal loop told to end, which it has not yet.
    bool modalEnding_ = false;
};

// A modal form's result is set and its loop has not ended yet: the events the loop still has in
// hand come after the command that closed it (platform/forms_timer.cpp).
bool ModalLoopEnding();

// Runs once a form made by the application is complete, and before any form goes from hidden to shown
// (modal or not), so that a form made after a change of the interface language shows that language;
// one hook, null for none.
using TFormShowHook = void (*)(TForm* form);
void SetFormShowHook(TFormShowHook hook);
void RunFormShowHook(TForm* form);

// The live form of that class name, or null.
TForm* FindFormByClass(const std::string& className);
// Every live form, in creation order.
std::vector<TForm*> LiveForms();
// The form whose window is active, or null.
TForm* ActiveForm();

}  // namespace platform
