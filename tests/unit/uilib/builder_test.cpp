// The builder on small skins: tree shape, attributes, defaults, fonts, custom tags, bad input;
// finding controls by name and by point after a layout pass.
#include <doctest.h>

#include <string>

#include "uilib/UILib.h"

namespace {

// Converts a wide string to UTF-8 bytes for the builder. The first call passes a length of -1, so
// the count it returns includes the terminating null, and the string is sized n - 1. If conversion
// fails, n is 0 and the result is empty.
std::string Utf8(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, s.data(), n, nullptr, nullptr);
    return s;
}

// Hands the UTF-8 text to CreateFromMemory with the paint manager and the optional callback. The
// callback gets the chance to create tags the builder does not know, as the Custom test below
// shows.
CControlUI* Build(CDialogBuilder& builder, const std::string& xml, CPaintManagerUI& pm,
                  IDialogBuilderCallback* cb = nullptr) {
    return builder.CreateFromMemory(xml.data(), xml.size(), cb, &pm);
}

// This control type exists only through the callback. Its class name "Custom" lets the test
// confirm which path created it.
class CustomUI : public CControlUI {
  public:
    LPCTSTR GetClass() const override { return L"Custom"; }
};

struct Callback : IDialogBuilderCallback {
    // Creates a control only for the exact class name "Custom" and returns null for every other
    // name. Other unknown tags, such as Frobnicate, therefore stay unbuilt.
    CControlUI* CreateControl(LPCTSTR cls) override {
        return wcscmp(cls, L"Custom") == 0 ? new CustomUI : nullptr;
    }
};

// The skin shared by the first two tests. It holds window attributes, two fonts, a default
// attribute list for VScrollBar and a root with six known children beside one unknown tag. The
// close button also carries an unknown attribute (bogus) and a malformed one (width2), and the
// progress value is not a number.
const wchar_t kSkin[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    L"<Window size=\"360,180\" caption=\"0,0,0,120\" sizebox=\"4,4,4,4\" mininfo=\"200,100\" "
    L"showshadow=\"true\" shadowsize=\"25\">"
    L"<Font id=\"0\" name=\"微软雅黑\" size=\"14\" default=\"true\"/>"
    L"<Font id=\"1\" name=\"微软雅黑\" size=\"16\"/>"
    L"<Default name=\"VScrollBar\" value=\"width=&quot;8&quot; showbutton1=&quot;false&quot;\"/>"
    L"<VerticalLayout name=\"root\" bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FFFFFFFF\">"
    L"  <HorizontalLayout name=\"header\" height=\"25\" bkcolor=\"#FF199D9B\" inset=\"15,5,0,0\" "
    L"childvalign=\"vcenter\">"
    L"    <Text text=\"提示\" width=\"40\" textcolor=\"#FFFFFFFF\"/>"
    L"    <Control/>"
    L"    <Button name=\"closebtn\" width=\"20\" height=\"10\" tooltip=\"关闭\" cursor=\"hand\" bogus=\"1\" "
    L"width2=\"x\"/>"
    L"  </HorizontalLayout>"
    L"  <Frobnicate name=\"unknown\"><Button name=\"insideunknown\"/></Frobnicate>"
    L"  <Custom name=\"custom\" height=\"20\" userdata=\"7\"/>"
    L"  <TabLayout name=\"maintab\" selectedid=\"1\" vscrollbar=\"true\">"
    L"    <VerticalLayout name=\"page0\"/><VerticalLayout name=\"page1\"/><VerticalLayout name=\"page2\"/>"
    L"  </TabLayout>"
    L"  <Progress name=\"progress\" height=\"10\" min=\"0\" max=\"100\" value=\"abc\"/>"
    L"  <Option name=\"o1\" group=\"g\" selected=\"true\" height=\"10\"/>"
    L"  <Option name=\"o2\" group=\"g\" height=\"10\"/>"
    L"</VerticalLayout>"
    L"</Window>";

} // namespace

// Builds the full skin and checks, tag by tag, which controls and attribute values the builder
// produced.
TEST_CASE("a skin builds into the expected tree with its attributes") {
    CPaintManagerUI pm;
    CDialogBuilder builder;
    Callback cb;
    CControlUI* root = Build(builder, Utf8(kSkin), pm, &cb);
    REQUIRE(root != nullptr);
    // The name lookups through pm.FindControl below are made after the tree is attached to the
    // paint manager.
    pm.AttachDialog(root);

    CHECK(root->GetName() == L"root");
    // The REQUIRE stops the test if the root does not answer to the Container interface, before
    // the cast result is used.
    auto* box = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    REQUIRE(box != nullptr);
    // The unknown tag and its children are left out.
    CHECK(box->GetCount() == 6);
    // The button nested inside the unknown tag is missing too, so the whole subtree was dropped.
    // The six children counted above are header, custom, maintab, progress, o1 and o2.
    CHECK(pm.FindControl(L"unknown") == nullptr);
    CHECK(pm.FindControl(L"insideunknown") == nullptr);
    CHECK(pm.FindControl(L"nosuchcontrol") == nullptr);

    CControlUI* header = pm.FindControl(L"header");
    REQUIRE(header != nullptr);
    CHECK(header->GetFixedHeight() == 25);
    CHECK(header->GetBkColor() == 0xFF199D9B);
    // inset="15,5,0,0" puts 15 in the left edge.
    CHECK(static_cast<CContainerUI*>(header->GetInterface(L"Container"))->GetInset().left == 15);

    CControlUI* close = pm.FindControl(L"closebtn");
    REQUIRE(close != nullptr);
    CHECK(close->GetInterface(L"Button") != nullptr);
    CHECK(close->GetToolTip() == L"关闭");
    CHECK(close->IsHandCursor());
    // width="20" still applies even though the same tag carries bogus="1" and width2="x", so
    // unknown or malformed attributes do not stop the rest.
    CHECK(close->GetFixedWidth() == 20);
    // The header's own FindSubControl search returns the same pointer as the paint manager's
    // lookup.
    CHECK(static_cast<CContainerUI*>(header->GetInterface(L"Container"))->FindSubControl(L"closebtn") ==
          close);

    CControlUI* custom = pm.FindControl(L"custom");
    REQUIRE(custom != nullptr);
    CHECK(wcscmp(custom->GetClass(), L"Custom") == 0);
    // userdata is kept as the text "7", not as a number.
    CHECK(custom->GetUserData() == L"7");

    // selectedid="1" selects the second of the three pages.
    auto* tab = static_cast<CTabLayoutUI*>(pm.FindControl(L"maintab")->GetInterface(L"TabLayout"));
    REQUIRE(tab != nullptr);
    CHECK(tab->GetCurSel() == 1);
    // Only the selected page is visible, and SelectItem(2) moves visibility from page1 to page2.
    CHECK_FALSE(pm.FindControl(L"page0")->IsVisible());
    CHECK(pm.FindControl(L"page1")->IsVisible());
    CHECK(tab->SelectItem(2));
    CHECK(pm.FindControl(L"page2")->IsVisible());
    CHECK_FALSE(pm.FindControl(L"page1")->IsVisible());
    // With three pages, index 7 is out of range, so SelectItem reports false.
    CHECK_FALSE(tab->SelectItem(7));
    // The default list of vertical scroll bars was applied to the tab's bar.
    REQUIRE(tab->GetVerticalScrollBar() != nullptr);
    // The Default value arrives with &quot; entities; once decoded, it gives the bar width 8 and
    // hides its first button.
    CHECK(tab->GetVerticalScrollBar()->GetFixedWidth() == 8);
    CHECK_FALSE(tab->GetVerticalScrollBar()->GetShowButton1());

    auto* progress = static_cast<CProgressUI*>(pm.FindControl(L"progress")->GetInterface(L"Progress"));
    REQUIRE(progress != nullptr);
    // value="abc" does not parse, so the value stays 0.
    CHECK(progress->GetValue() == 0);
    progress->SetValue(40);
    CHECK(progress->GetValue() == 40);
    // 140 lies above max 100, so this set is rejected and the value stays 40; it is not clamped to
    // 100.
    progress->SetValue(140);
    CHECK(progress->GetValue() == 40);

    auto* o1 = static_cast<COptionUI*>(pm.FindControl(L"o1")->GetInterface(L"Option"));
    auto* o2 = static_cast<COptionUI*>(pm.FindControl(L"o2")->GetInterface(L"Option"));
    CHECK(o1->IsSelected());
    // o1 and o2 share group "g", so selecting o2 clears o1.
    o2->Selected(true);
    CHECK(o2->IsSelected());
    CHECK_FALSE(o1->IsSelected());

    // Window attributes and fonts.
    CHECK(pm.GetInitSize().cx == 360);
    // caption="0,0,0,120" supplies 120 as the bottom edge; mininfo="200,100" supplies the 100
    // checked below.
    CHECK(pm.GetCaptionRect().bottom == 120);
    CHECK(pm.GetSizeBox().left == 4);
    CHECK(pm.GetMinInfo().cy == 100);
    // shadowsize is read back as raw text through GetWindowAttribute, and a name that was never
    // set gives null.
    CHECK(std::wstring(pm.GetWindowAttribute(L"shadowsize")) == L"25");
    CHECK(pm.GetWindowAttribute(L"nosuch") == nullptr);
    REQUIRE(pm.GetFontInfo(1) != nullptr);
    CHECK(pm.GetFontInfo(1)->iSize == 16);
    CHECK(pm.GetDefaultFontInfo()->iSize == 14);
    // No font has id 100, so the lookup falls back to the font marked default: id 0, size 14.
    CHECK(pm.GetFontInfo(100) == pm.GetDefaultFontInfo());
}

// Lays out the skin in a 360 × 180 rectangle, then checks where controls land and which control a
// point hits.
TEST_CASE("layout and finding controls by point") {
    CPaintManagerUI pm;
    CDialogBuilder builder;
    Callback cb;
    CControlUI* root = Build(builder, Utf8(kSkin), pm, &cb);
    REQUIRE(root != nullptr);
    pm.AttachDialog(root);
    // SetPos runs the layout pass that produces every position checked below.
    root->SetPos({0, 0, 360, 180});

    CControlUI* header = pm.FindControl(L"header");
    CHECK(header->GetPos().top == 0);
    CHECK(header->GetPos().bottom == 25);
    CControlUI* close = pm.FindControl(L"closebtn");
    // Right end of the header, centred vertically in the 20 pixels below the inset.
    CHECK(close->GetPos().right == 360);
    // A fixed width of 20 at the right end 360 gives a left edge of 340.
    CHECK(close->GetPos().left == 340);
    // The header runs from 0 to 25 and its top inset is 5, leaving 20 pixels from 5 to 25. The
    // 10-high button centred in them starts at 5 + 5 = 10.
    CHECK(close->GetPos().top == 10);
    POINT inside = {350, 12};
    // (350, 12) lies inside the button's rectangle, 340–360 by 10–20, so the deepest control under
    // the point is returned.
    CHECK(pm.FindControl(inside) == close);
    POINT onHeader = {100, 3};
    // y = 3 falls in the header's 5-pixel top inset, above every child, so the header itself is
    // hit.
    CHECK(pm.FindControl(onHeader) == header);
    // A hidden control is skipped, and so is a mouse-disabled one, so the hit falls through to the
    // header beneath.
    close->SetVisible(false);
    CHECK(pm.FindControl(inside) == header);
    close->SetVisible(true);
    close->SetMouseEnabled(false);
    CHECK(pm.FindControl(inside) == header);
}

// Each bad skin must give null and leave an error message. A fresh manager and builder per case
// keep one failure from affecting the next.
TEST_CASE("bad skins fail cleanly") {
    const char* bad[] = {
        "",
        "<Window><VerticalLayout></Window>",
        "<Window",
        "not xml at all",
        "<Window><Frobnicate/></Window>",
        "<Window><Font id=\"x\" size=\"big\"/></Window>",
    };
    for (const char* xml : bad) {
        CAPTURE(xml);
        CPaintManagerUI pm;
        CDialogBuilder builder;
        // The cases are empty input, an unclosed tag, a truncated tag, plain text, a window with
        // only an unknown child, and a font with non-numeric id and size.
        CHECK(builder.CreateFromMemory(xml, strlen(xml), nullptr, &pm) == nullptr);
        CHECK_FALSE(builder.GetLastErrorMessage().IsEmpty());
    }
    // Bad values are ignored, the control still builds.
    const char* odd =
        "<Window><Control width=\"abc\" bkcolor=\"#zz\" pos=\"1,2,x\" padding=\"\" height=\"-5\"/></Window>";
    CPaintManagerUI pm;
    CDialogBuilder builder;
    CControlUI* c = builder.CreateFromMemory(odd, strlen(odd), nullptr, &pm);
    REQUIRE(c != nullptr);
    // Both width "abc" and height "-5" are rejected, leaving the fixed sizes at 0.
    CHECK(c->GetFixedWidth() == 0);
    CHECK(c->GetFixedHeight() == 0);
    // "#zz" is not a colour, so the background stays 0.
    CHECK(c->GetBkColor() == 0);
    // This control was never attached to a paint manager, so the test deletes it itself.
    delete c;
    // A missing skin file gives no control.
    CHECK(builder.Create(L"no-such-skin.xml", nullptr, &pm) == nullptr);
}

// Builds the row skin once from memory, then three more times with Create(nullptr, &pm), which is
// given no skin text and builds from what the builder already holds.
TEST_CASE("one builder makes many rows from the same skin") {
    const std::string row = Utf8(L"<Window><Font id=\"12\" name=\"微软雅黑\" size=\"12\" shared=\"true\"/>"
                                 L"<HorizontalLayout name=\"row\" height=\"30\"><Text name=\"Order\" "
                                 L"font=\"100\" mouse=\"false\"/></HorizontalLayout></Window>");
    CPaintManagerUI pm;
    auto* list = new CVerticalLayoutUI;
    pm.AttachDialog(list);
    CDialogBuilder builder;
    CControlUI* first = builder.CreateFromMemory(row.data(), row.size(), nullptr, &pm);
    REQUIRE(first != nullptr);
    // The font handle is saved here so the later builds can be shown not to replace it.
    HFONT font = pm.GetFont(12);
    list->Add(first);
    for (int i = 0; i < 3; ++i) {
        CControlUI* next = builder.Create(nullptr, &pm);
        REQUIRE(next != nullptr);
        list->Add(next);
    }
    CHECK(list->GetCount() == 4);
    CHECK(pm.GetFont(12) == font); // the shared font was kept, not replaced
    list->SetPos({0, 0, 100, 200});
    // Each row is 30 high, so the four rows start at 0, 30, 60 and 90.
    CHECK(list->GetItemAt(3)->GetPos().top == 90);
    // The third row has its own "Order" child, so every build produced a separate subtree.
    CHECK(static_cast<CContainerUI*>(list->GetItemAt(2)->GetInterface(L"Container"))
              ->FindSubControl(L"Order") != nullptr);
}

// Ten rows of 30 make 300 pixels of content in a view 100 high, so the scroll range is 300 − 100 =
// 200.
TEST_CASE("a list with a vertical scroll bar scrolls its rows") {
    CPaintManagerUI pm;
    auto* list = new CVerticalLayoutUI;
    pm.AttachDialog(list);
    // Only the vertical bar is enabled here.
    list->EnableScrollBar(true, false);
    for (int i = 0; i < 10; ++i) {
        auto* row = new CControlUI;
        row->SetFixedHeight(30);
        list->Add(row);
    }
    list->SetPos({0, 0, 100, 100});
    CHECK(list->GetVerticalScrollBar()->IsVisible());
    CHECK(list->GetScrollRange().cy == 200);
    // The bar takes the right edge, so rows end at the list width minus the bar's fixed width.
    CHECK(list->GetItemAt(0)->GetPos().right == 100 - list->GetVerticalScrollBar()->GetFixedWidth());
    list->SetScrollPos({0, 60});
    CHECK(list->GetScrollPos().cy == 60);
    // Scrolling by 60 moves every row up by 60, so row 2, laid out at 60, now starts at 0.
    CHECK(list->GetItemAt(2)->GetPos().top == 0);
    list->SetScrollPos({0, 1000});
    // A request of 1000 is clamped to the range of 200.
    CHECK(list->GetScrollPos().cy == 200);
    list->RemoveAll();
    // With no rows, a new layout pass hides the bar and resets the position to 0.
    list->SetPos({0, 0, 100, 100});
    CHECK_FALSE(list->GetVerticalScrollBar()->IsVisible());
    CHECK(list->GetScrollPos().cy == 0);
}
