// CAnnotator over real skin controls and a fake capture window: tool choice and panels,
// styles, the press/move/release branches, undo, command 209 and the text commit.
#include <doctest.h>

#include <memory>
#include <vector>

#include "capturo/annotate/Annotator.h"
#include "capturo/annotate/Palette.h"
#include "capturo/annotate/TextBoxGeometry.h"
#include "capturo/annotate/ToolbarLayout.h"
#include "uilib/UILib.h"

namespace {

constexpr uint32_t kBlue = 0xFF3894E4;

// The window as the tools see it; commands go back to the annotator as the real one routes them.
class FakeWindow : public IAnnotationHost {
  public:
    // Builds one control of each name the annotator looks up and hides them all, so every test
    // starts with hidden panels. The host is set last, on an annotator whose controls are not yet
    // bound; MakeWindow binds them.
    FakeWindow() {
        Add<CHorizontalLayoutUI>(L"menubuttoncontainer");
        Add<CVerticalLayoutUI>(L"pensizecontainer");
        Add<CVerticalLayoutUI>(L"fontsizecontainer");
        Add<CVerticalLayoutUI>(L"colorcontainer");
        Add<CButtonUI>(L"btnselectedcolor");
        Add<CControlUI>(L"cmbfontsize")->SetText(L"14");
        Add<CRichEditUI>(L"editText");
        for (const tagPenSize& size : kPenSizes)
            Add<COptionUI>(size.button);
        for (const tagToolInfo& tool : kTools)
            Add<COptionUI>(tool.option);
        for (const wchar_t* name : {L"undo", L"datatext", L"save", L"quit", L"done"})
            Add<CButtonUI>(name);
        for (CControlUI* c : controls_)
            c->SetVisible(false);
        annotator.SetHost(this);
    }

    RECT GetScreenRect() const override { return RECT{0, 0, 1920, 1080}; }
    const std::vector<RECT>& GetMonitorAreas() const override { return areas; }
    RECT GetSelectionRect() const override { return selection; }
    // The canvas is the selection grown by 2 on every side.
    RECT GetCanvasRect() const override {
        return RECT{selection.left - 2, selection.top - 2, selection.right + 2, selection.bottom + 2};
    }
    // Like the real window, going back to region selection calls ResetTools. The reset counter
    // lets undo tests see that it happened.
    void ResetSelection(bool keepFixed) override {
        ++resets;
        (void)keepFixed;
        annotator.ResetTools();
    }
    // Records the id, then passes it straight to OnCommand with no menu, as a command from the
    // toolbar would arrive.
    void SendCommand(UINT id) override {
        commands.push_back(id);
        annotator.OnCommand(id, nullptr);
    }
    // Linear search by name that returns the first match, or nullptr if no control of that name
    // was added. Shown dereferences the result, so tests call it only with names the constructor
    // created.
    CControlUI* FindControl(const wchar_t* name) const override {
        for (CControlUI* c : controls_) {
            if (c->GetName() == name) return c;
        }
        return nullptr;
    }
    bool CursorIsCross() const override { return cross; }
    // A null area means the whole window, which is tracked separately so tests can require that
    // only part of it was repainted.
    void Invalidate(const RECT* area, bool, bool) override {
        ++invalidations;
        wholeWindowInvalidated |= (area == nullptr);
        if (area) lastInvalidated = *area;
    }
    void StartRecognition() override { ++recognitions; }

    // Sends a click notification from the named control and requires that OnClick reports it as
    // handled.
    void Click(const wchar_t* name) {
        TNotifyUI msg;
        msg.sType = L"click";
        msg.pSender = FindControl(name);
        CHECK(annotator.OnClick(msg));
    }
    // The end point gets its own move before the release, so the annotator always sees the final
    // position as a move as well.
    void Drag(POINT from, std::vector<POINT> through, POINT to) {
        annotator.OnLButtonDown(from);
        for (POINT p : through)
            annotator.OnMouseMove(p);
        annotator.OnMouseMove(to);
        annotator.OnLButtonUp(to);
    }
    bool Shown(const wchar_t* name) const { return FindControl(name)->IsVisible(); }

    CAnnotator annotator;
    RECT selection{100, 100, 500, 400};
    std::vector<RECT> areas{RECT{0, 0, 1920, 1080}};
    bool cross = true;
    int resets = 0;
    int recognitions = 0;
    int invalidations = 0;
    bool wholeWindowInvalidated = false;
    RECT lastInvalidated{};
    std::vector<UINT> commands;

  private:
    // owned_ keeps the controls alive for the window's lifetime, while controls_ holds the raw
    // pointers in creation order for lookup. The static_cast is to the type just created.
    template <typename T> T* Add(const wchar_t* name) {
        owned_.push_back(std::make_unique<T>());
        T* c = static_cast<T*>(owned_.back().get());
        c->SetName(name);
        controls_.push_back(c);
        return c;
    }
    std::vector<std::unique_ptr<CControlUI>> owned_;
    std::vector<CControlUI*> controls_;
};

std::unique_ptr<FakeWindow> MakeWindow() {
    auto w = std::make_unique<FakeWindow>();
    // REQUIRE ends the test if the annotator fails to bind to the fake window's controls.
    REQUIRE(w->annotator.BindControls());
    return w;
}

} // namespace

TEST_CASE("choosing the engaged tool again hides its panels, a third time shows them") {
    auto w = MakeWindow();
    // Choosing the tool that is already engaged toggles its panels. The arrow shows the pen-size
    // and colour panels, the text tool the font-size and colour panels.
    w->annotator.SelectTool(kKindArrow);
    CHECK(w->annotator.IsToolActive());
    CHECK(w->annotator.PanelsShown());
    CHECK(w->Shown(L"pensizecontainer"));
    CHECK(w->Shown(L"colorcontainer"));
    CHECK_FALSE(w->Shown(L"fontsizecontainer"));
    w->annotator.SelectTool(kKindArrow);
    CHECK_FALSE(w->annotator.PanelsShown());
    CHECK_FALSE(w->Shown(L"pensizecontainer"));
    CHECK_FALSE(w->Shown(L"colorcontainer"));
    w->annotator.SelectTool(kKindArrow);
    CHECK(w->annotator.PanelsShown());
    CHECK(w->Shown(L"pensizecontainer"));
    w->annotator.SelectTool(kKindText);
    CHECK(w->annotator.PanelsShown());
    CHECK(w->Shown(L"fontsizecontainer"));
    CHECK_FALSE(w->Shown(L"pensizecontainer"));
    // The panel positions must match ComputePanelLayout for the toolbar placed under this
    // selection on its one monitor.
    const tagPanelLayout expected =
        ComputePanelLayout(GetToolbarRect(w->selection, w->areas), kKindText, w->areas);
    CHECK(EqualRect(&w->annotator.PanelRect(), &expected.panelRect));
    CHECK(EqualRect(&w->FindControl(L"colorcontainer")->GetPos(), &expected.colorPanel));
}

TEST_CASE("a drag makes one clamped item; a release at the press point makes none") {
    auto w = MakeWindow();
    w->annotator.SelectTool(kKindRectangle);
    w->Click(L"btnlargepen"); // margin 7
    // The end is clamped to the selection inset by the pen's margin: x 900 becomes 500 - 7 = 493,
    // y 50 becomes 100 + 7 = 107. The start at 150 is already inside.
    w->Drag(POINT{150, 150}, {{300, 300}}, POINT{900, 50});
    REQUIRE(w->annotator.Items().size() == 1);
    const tagPaintItem& r = w->annotator.Items()[0];
    CHECK(r.kind == kKindRectangle);
    CHECK(r.width == 8);
    CHECK(r.color == kDefaultColor);
    CHECK(r.startX == 150);
    CHECK(r.endX == 493);
    CHECK(r.endY == 107);
    CHECK_FALSE(w->annotator.CurrentItem());
    CHECK_FALSE(w->wholeWindowInvalidated);

    // For each kind from rectangle to brush, a release at the press point adds nothing, so the
    // count stays at the single earlier item.
    for (int kind = kKindRectangle; kind <= kKindBrush; ++kind) {
        CAPTURE(kind);
        w->annotator.SelectTool(kind);
        w->Drag(POINT{200, 200}, {{250, 260}}, POINT{200, 200});
        CHECK(w->annotator.Items().size() == 1);
    }
}

TEST_CASE("presses that start nothing: no tool, outside, not the cross, not ready") {
    auto w = MakeWindow();
    w->Drag(POINT{150, 150}, {}, POINT{300, 300}); // no tool engaged
    CHECK(w->annotator.Items().empty());
    w->annotator.SelectTool(kKindEllipse);
    w->Drag(POINT{50, 50}, {}, POINT{300, 300}); // outside the selection
    CHECK(w->annotator.Items().empty());
    w->Drag(POINT{500, 200}, {}, POINT{300, 300}); // on its right edge, excluded
    CHECK(w->annotator.Items().empty());
    w->cross = false; // a handle or the toolbar: another cursor shows
    w->Drag(POINT{150, 150}, {}, POINT{300, 300});
    CHECK(w->annotator.Items().empty());
    w->cross = true;

    // A release where the cross does not show keeps readyForItem false...
    w->annotator.OnLButtonDown(POINT{150, 150});
    w->cross = false;
    w->annotator.OnLButtonUp(POINT{300, 300});
    CHECK_FALSE(w->annotator.ReadyForItem());
    w->cross = true;
    // ...so the next press starts nothing and the next release finishes the waiting item.
    w->annotator.OnLButtonDown(POINT{350, 350});
    w->annotator.OnLButtonUp(POINT{250, 260});
    REQUIRE(w->annotator.Items().size() == 1);
    CHECK(w->annotator.Items()[0].startX == 150);
    CHECK(w->annotator.Items()[0].endX == 250);
    CHECK(w->annotator.Items()[0].endY == 260);
}

TEST_CASE("a brush stroke samples the press and every move, not the release") {
    auto w = MakeWindow();
    w->annotator.SelectTool(kKindBrush);
    w->annotator.OnLButtonDown(POINT{120, 130});
    CHECK(w->annotator.StrokeStarted());
    w->invalidations = 0;
    // Three moves make three partial repaints. The third move's x of 600 is stored as 500 - 4 =
    // 496, using the default margin of 4.
    for (POINT p : {POINT{130, 140}, POINT{140, 150}, POINT{600, 155}})
        w->annotator.OnMouseMove(p);
    CHECK(w->invalidations == 3);
    CHECK_FALSE(w->wholeWindowInvalidated);
    CHECK(w->lastInvalidated.right - w->lastInvalidated.left < 400); // the newest piece only
    w->annotator.OnLButtonUp(POINT{160, 170});
    CHECK_FALSE(w->annotator.StrokeStarted());
    REQUIRE(w->annotator.Items().size() == 1);
    const std::vector<POINT>& pts = w->annotator.Items()[0].points;
    // The press plus three moves give four points. The release at 160,170 adds no point but does
    // set the item's end.
    REQUIRE(pts.size() == 4);
    CHECK(pts[0].x == 120);
    CHECK(pts[3].x == 496); // clamped with the default margin 4
    CHECK(w->annotator.Items()[0].endX == 160);
}

TEST_CASE("undo removes the newest item; with none it returns to region selection") {
    auto w = MakeWindow();
    w->annotator.SelectTool(kKindRectangle);
    w->Drag(POINT{150, 150}, {}, POINT{200, 200});
    w->annotator.SelectTool(kKindArrow);
    w->Drag(POINT{250, 250}, {}, POINT{300, 300});
    // Undo takes off the newest item first. Only an undo with no items left calls ResetSelection,
    // which then clears the engaged tool.
    w->Click(L"undo");
    REQUIRE(w->annotator.Items().size() == 1);
    CHECK(w->annotator.Items()[0].kind == kKindRectangle);
    CHECK(w->resets == 0);
    w->Click(L"undo");
    CHECK(w->annotator.Items().empty());
    w->Click(L"undo");
    CHECK(w->resets == 1);
    CHECK_FALSE(w->annotator.IsToolActive());
}

TEST_CASE("toolbar tools load their remembered styles; the context menu's do not") {
    auto w = MakeWindow();
    {
        // Each block takes a fresh copy of the styles, changes one field and stores it back, so
        // each change builds on the one before.
        tagToolStyles styles = w->annotator.Styles();
        styles.colors[kKindRectangle - 1] = kBlue;
        w->annotator.SetStyles(styles);
    }
    {
        tagToolStyles styles = w->annotator.Styles();
        styles.widths[kKindRectangle - 1] = 4;
        w->annotator.SetStyles(styles);
    }
    {
        tagToolStyles styles = w->annotator.Styles();
        styles.colors[kKindText - 1] = kDefaultColor;
        w->annotator.SetStyles(styles);
    }
    // The toolbar click goes out as command 200 through the host and loads the rectangle's stored
    // colour and width. Width 4 selects the medium-pen option with margin 4, and the colour swatch
    // shows 14.png because the colour sits at palette index 14.
    w->Click(L"addrectangle");
    CHECK(w->commands.back() == kCmdAddRectangle);
    CHECK(w->annotator.CurrentTool() == kKindRectangle);
    CHECK(w->annotator.CurrentColor() == kBlue);
    CHECK(w->annotator.PenWidth() == 4);
    CHECK(w->annotator.PenMargin() == 4);
    CHECK(static_cast<COptionUI*>(w->FindControl(L"btnmediumpen"))->IsSelected());
    CHECK(w->FindControl(L"btnselectedcolor")->GetBkColor() == kBlue);
    CHECK(CDuiString(w->FindControl(L"btnselectedcolor")->GetBkImage()) == L"14.png");

    // The text tool loads its stored default colour, whose swatch is 11.png, into the edit
    // control. The width stays at 4.
    w->Click(L"addtext");
    CHECK(w->annotator.CurrentColor() == kDefaultColor);
    CHECK(w->annotator.PenWidth() == 4);
    CHECK(CDuiString(w->FindControl(L"btnselectedcolor")->GetBkImage()) == L"11.png");
    CHECK(static_cast<CRichEditUI*>(w->FindControl(L"editText"))->GetTextColor() == kDefaultColor);

    // A command sent directly, as the menu sends it, changes the tool without loading that tool's
    // stored styles.
    w->SendCommand(kCmdAddEllipse); // as from the menu: the text's red stays
    CHECK(w->annotator.CurrentTool() == kKindEllipse);
    CHECK(w->annotator.CurrentColor() == kDefaultColor);
}

TEST_CASE("a width that no button gives leaves the options and the margin") {
    auto w = MakeWindow();
    {
        tagToolStyles styles = w->annotator.Styles();
        styles.widths[kKindBrush - 1] = 5;
        w->annotator.SetStyles(styles);
    }
    // The large pen sets margin 7. Loading the brush's stored width of 5 matches no pen size, so
    // no option and no margin changes.
    w->Click(L"btnlargepen");
    CHECK(w->annotator.PenMargin() == 7);
    w->Click(L"addbrush");
    CHECK(w->annotator.PenWidth() == 5);
    CHECK(w->annotator.PenMargin() == 7);
}

TEST_CASE("pen sizes and colours are remembered per tool") {
    auto w = MakeWindow();
    w->Click(L"addarrow");
    w->Click(L"btnlargepen");
    // The colour button is built outside the window. OnClick reads the palette index from its
    // userdata, here 14, and stores the colour for the current tool only, beside the width of 8
    // set by the large pen.
    CButtonUI blue;
    blue.SetName(L"btncolorblue");
    blue.SetUserData(L"14");
    TNotifyUI msg;
    msg.sType = L"click";
    msg.pSender = &blue;
    CHECK(w->annotator.OnClick(msg));
    CHECK(w->annotator.CurrentColor() == kBlue);
    CHECK(w->annotator.Styles().colors[kKindArrow - 1] == kBlue);
    CHECK(w->annotator.Styles().widths[kKindArrow - 1] == 8);
    CHECK(w->annotator.Styles().colors[kKindRectangle - 1] == kDefaultColor);
    CHECK(CDuiString(w->FindControl(L"btnselectedcolor")->GetBkImage()) == L"14.png");
    // 99 lies outside the 1 to 16 palette, so the click is still reported as handled but leaves
    // the colour as it was.
    blue.SetUserData(L"99"); // not a palette index: nothing changes
    CHECK(w->annotator.OnClick(msg));
    CHECK(w->annotator.CurrentColor() == kBlue);
    w->Click(L"datatext");
    CHECK(w->recognitions == 1);
}

TEST_CASE("command 209 hides and shows the toolbar and switches its menu entry") {
    auto w = MakeWindow();
    HMENU menu = ::CreatePopupMenu();
    // Eleven filler items put 209 at slot 11, the slot that kToggleToolbarMenuPosition names for
    // the real menu.
    for (UINT i = 0; i < 11; ++i)
        ::AppendMenuW(menu, MF_STRING, 300 + i, L"x");
    ::AppendMenuW(menu, MF_STRING, kCmdToggleToolbar, kHideToolbarText);
    w->annotator.SelectTool(kKindArrow);
    w->annotator.ShowToolbarIfHidden();
    CHECK(w->Shown(L"menubuttoncontainer"));
    wchar_t text[64] = {};
    CHECK(w->annotator.OnCommand(kCmdToggleToolbar, menu));
    CHECK_FALSE(w->Shown(L"menubuttoncontainer"));
    CHECK_FALSE(w->Shown(L"colorcontainer"));
    ::GetMenuStringW(menu, kCmdToggleToolbar, text, 64, MF_BYCOMMAND);
    CHECK(std::wstring(text) == kShowToolbarText);
    // Showing the toolbar again keeps the colour panel hidden, yet PanelsShown stays true, so the
    // panels return with the next placement.
    CHECK(w->annotator.OnCommand(kCmdToggleToolbar, menu));
    CHECK(w->Shown(L"menubuttoncontainer"));
    CHECK_FALSE(w->Shown(L"colorcontainer"));
    ::GetMenuStringW(menu, kCmdToggleToolbar, text, 64, MF_BYCOMMAND);
    CHECK(std::wstring(text) == kHideToolbarText);
    CHECK(w->annotator.PanelsShown()); // the panels come back with the next placement
    ::DestroyMenu(menu);

    // A release brings a hidden toolbar back without touching the flag.
    w->annotator.OnCommand(kCmdToggleToolbar, nullptr);
    w->annotator.OnLButtonUp(POINT{10, 10});
    CHECK(w->Shown(L"menubuttoncontainer"));
    CHECK(w->annotator.ToolbarHidden());
    // The point just inside the toolbar's corner hits it, while 300,300 inside the selection does
    // not.
    CHECK(w->annotator.HitToolbarOrPanels(GetToolbarRect(w->selection, w->areas).left + 1,
                                          GetToolbarRect(w->selection, w->areas).top + 1));
    CHECK_FALSE(w->annotator.HitToolbarOrPanels(300, 300));
    // Undo is handled by the annotator. Copy-and-exit is not, so OnCommand returns false and
    // leaves it to the caller.
    CHECK(w->annotator.OnCommand(kCmdUndo, nullptr));
    CHECK_FALSE(w->annotator.OnCommand(kCmdCopyAndExit, nullptr));
}

TEST_CASE("the text box's text becomes an item at its inset rectangle when a press lands outside") {
    auto w = MakeWindow();
    auto* edit = static_cast<CRichEditUI*>(w->FindControl(L"editText"));
    w->annotator.SelectTool(kKindText);
    // A press with the text tool starts placing the box. The release at the same point opens the
    // click-sized 30 by 60 box.
    w->annotator.OnLButtonDown(POINT{200, 200});
    CHECK(w->annotator.PlacingText());
    w->annotator.OnLButtonUp(POINT{200, 200});
    const RECT opened{200, 200, 230, 260};
    CHECK(EqualRect(&w->annotator.TextRect(), &opened));
    CHECK(edit->IsVisible());
    edit->SetText(L"标注");
    w->annotator.OnLButtonDown(POINT{210, 210}); // inside the box: commits nothing
    w->annotator.OnLButtonUp(POINT{210, 210});
    CHECK(w->annotator.Items().empty());
    // The commit happens on the press, before its release. The item takes the font size 14 from
    // the font-size combo, and the edit control is emptied.
    w->annotator.OnLButtonDown(POINT{300, 300});
    REQUIRE(w->annotator.Items().size() == 1);
    const tagPaintItem& t = w->annotator.Items()[0];
    CHECK(t.kind == kKindText);
    CHECK(t.text == L"标注");
    CHECK(t.width == 14);
    CHECK(t.startX == 200 + edit->GetInset().left);
    CHECK(t.endY == 260 - edit->GetInset().bottom);
    CHECK_FALSE(w->annotator.CurrentItem());
    CHECK(edit->GetText().IsEmpty());
    w->annotator.OnLButtonUp(POINT{300, 300});

    edit->SetText(L"abc");
    // Switching to another tool commits any text and hides the box. An empty box commits nothing.
    w->annotator.SelectTool(kKindArrow); // leaving the text tool commits and hides the box
    CHECK(w->annotator.Items().size() == 2);
    CHECK_FALSE(edit->IsVisible());
    w->annotator.SelectTool(kKindText);
    w->annotator.SelectTool(kKindArrow); // an empty box makes no item
    CHECK(w->annotator.Items().size() == 2);
}

TEST_CASE("going back to region selection resets the tools but keeps the styles") {
    auto w = MakeWindow();
    w->Click(L"addarrow");
    // Marks the option as selected without a notification, so the check below can see ResetTools
    // clear it.
    static_cast<COptionUI*>(w->FindControl(L"addarrow"))->Selected(true, false);
    w->Click(L"btnlargepen");
    w->annotator.ShowToolbarIfHidden();
    w->Drag(POINT{150, 150}, {}, POINT{250, 250});
    // The reset clears the items, hides the toolbar and panels and deselects the option, but keeps
    // the current tool and its width of 8, both live and in the stored styles.
    w->annotator.ResetTools();
    CHECK_FALSE(w->annotator.IsToolActive());
    CHECK_FALSE(w->annotator.PanelsShown());
    CHECK(w->annotator.Items().empty());
    CHECK_FALSE(w->Shown(L"menubuttoncontainer"));
    CHECK_FALSE(w->Shown(L"pensizecontainer"));
    CHECK_FALSE(static_cast<COptionUI*>(w->FindControl(L"addarrow"))->IsSelected());
    CHECK(w->annotator.CurrentTool() == kKindArrow);
    CHECK(w->annotator.PenWidth() == 8);
    CHECK(w->annotator.Styles().widths[kKindArrow - 1] == 8);
}
