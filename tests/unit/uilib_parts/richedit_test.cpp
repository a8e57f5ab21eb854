// Rich edit control in a real window under Wine: typing, lines, positions, read-only, notifications.
#include <doctest.h>

#include "test_window.h"

namespace {

// Pixels of the window's client area drawn by the controls into a white 32-bit bitmap.
int DarkPixelsIn(TestWindow& w, const RECT& rc) {
    RECT client;
    GetClientRect(w.hwnd, &client);
    BITMAPINFO bi = {};
    // A negative height makes the DIB top-down, so row y starts at px[y * client.right].
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
    void* bits = nullptr;
    uilib::WindowDC screen(w.hwnd);
    uilib::BitmapHandle bitmap(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    uilib::MemoryDC dc(screen.Get());
    REQUIRE(bits != nullptr);
    // Declared last so it is destroyed first, deselecting the bitmap before the memory DC and the
    // bitmap are released.
    uilib::ScopedSelect select(dc.Get(), bitmap.Get());
    auto* px = static_cast<uint32_t*>(bits);
    // Prefilling white means any area the controls leave unpainted stays light, so only drawn
    // pixels count as dark.
    std::fill(px, px + client.right * client.bottom, 0xFFFFFFFFu);
    SendMessageW(w.hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    // Flushes batched GDI drawing so the bits hold the printed result before they are read.
    GdiFlush();
    int dark = 0;
    // rc is in client coordinates and must lie inside the client area, because px is indexed
    // directly; a pure red pixel has a blue byte of 0 and so counts as dark.
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            dark += (px[y * client.right + x] & 0xFF) < 0x80;
    return dark;
}

// re has a 1-pixel border, left inset 4 and left text padding 3, so its text starts 1 + 4 + 3 = 8
// pixels right of its edge, which the position checks rely on; narrow is only 60 pixels wide so
// ordinary words wrap.
const char kSkin[] = "<Window size=\"400,300\">"
                     "<Font id=\"12\" name=\"Tahoma\" size=\"12\" shared=\"false\"/>"
                     "<VerticalLayout>"
                     "<RichEdit name=\"re\" height=\"100\" font=\"12\" inset=\"4,2,4,2\" "
                     "textpadding=\"3,0,0,0\" bordersize=\"1\""
                     " bordercolor=\"#FF0000\" multiline=\"true\" rich=\"false\"/>"
                     "<RichEdit name=\"single\" height=\"24\" multiline=\"false\"/>"
                     "<RichEdit name=\"narrow\" width=\"60\" height=\"100\" font=\"12\"/>"
                     "</VerticalLayout></Window>";

} // namespace

TEST_CASE("rich edit: typing, new lines, positions, caret and notifications") {
    TestWindow w(kSkin);
    auto* re = w.Find<CRichEditUI>(L"re");
    CHECK(re->GetInterface(L"RichEdit") == re);
    CHECK(re->GetFont() == 12);
    RECT inset = re->GetInset();
    CHECK(inset.left == 4);
    CHECK(inset.top == 2);
    CHECK(re->SetEventMask(re->GetEventMask() | ENM_CHANGE) == 0);
    re->SetFocus();
    // Cleared after SetFocus so notes raised by focusing stay out of the counts below.
    w.notes.clear();
    const RECT& box = re->GetPos();
    // Shrinking the box by 2 on each side keeps the red 1-pixel border out of the count; the empty
    // box must then paint nothing dark.
    RECT inside = {box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
    CHECK(DarkPixelsIn(w, inside) == 0);

    w.Type(L"ab");
    CHECK(re->GetText() == L"ab");
    // Each WM_CHAR edit raises its own textchanged note, so two characters give two.
    CHECK(w.Count(L"textchanged") == 2);
    CHECK(re->GetLineCount() == 1);
    CHECK(DarkPixelsIn(w, inside) > 10); // the text is drawn, over a transparent background

    w.Key(VK_RETURN);
    w.Type(L"c");
    CHECK(re->GetLineCount() == 2);
    CHECK(re->LineLength(0) == 2);
    CHECK(re->LineLength(1) == 1);
    CHECK(re->GetTextLength() == 4); // "ab\rc"

    // Positions are window client coordinates inside the text rectangle (item, border, inset, padding).
    const RECT& item = re->GetPos();
    // Index 3 is the 'c' that starts the second line, so it shares the first line's x.
    POINT first = re->PosFromChar(0), second = re->PosFromChar(3);
    // The lower bound is item.left + 8 from border, inset and padding, with 2 pixels of slack
    // above it; the y bounds do the same with border 1 and inset 2.
    CHECK(first.x >= item.left + 1 + 4 + 3);
    CHECK(first.x <= item.left + 1 + 4 + 3 + 2);
    CHECK(first.y >= item.top + 1 + 2);
    CHECK(first.y <= item.top + 1 + 2 + 2);
    CHECK(second.y > first.y + 8);
    CHECK(second.x == first.x);
    POINT caret{};
    // After typing 'c' the caret sits at the end, index 4, so it must match PosFromChar(4) within
    // one pixel horizontally.
    REQUIRE(GetCaretPos(&caret));
    POINT end = re->PosFromChar(4);
    CHECK(caret.y == end.y);
    CHECK(caret.x >= end.x - 1);
    CHECK(caret.x <= end.x + 1);

    // Cleared first so the counts below see only what read-only typing and AppendText raise.
    w.notes.clear();
    re->SetReadOnly(true);
    CHECK(re->IsReadOnly());
    w.Type(L"x");
    w.Key(VK_RETURN);
    CHECK(re->GetText() == L"ab\rc");
    CHECK(w.Count(L"textchanged") == 0);

    // Unlike typing, AppendText still edits a read-only box and raises one textchanged note.
    re->AppendText(L"yz");
    CHECK(re->GetText() == L"ab\rcyz");
    CHECK(w.Count(L"textchanged") == 1);
    re->SetReadOnly(false);
    // The caret is left at the end after AppendText, so the typed character lands after yz.
    w.Type(L"!");
    CHECK(re->GetText() == L"ab\rcyz!");

    w.notes.clear();
    re->SetText(L"hello");
    CHECK(w.Count(L"textchanged") == 1);
    CHECK(re->GetTextLength() == 5);
    CHECK(re->LineLength(0) == 5);

    // A click puts the caret before the character under the mouse.
    POINT third = re->PosFromChar(3);
    // One pixel right of and four below the top-left of index 3, the second 'l' of hello, lies
    // inside that character's left part.
    w.Click({third.x + 1, third.y + 4});
    long start = -1, stop = -1;
    re->GetSel(start, stop);
    CHECK(start == 3);
    CHECK(stop == 3);
    CHECK(re->IsFocused());

    // With the event mask cleared typing still edits but raises no textchanged; q goes in at the
    // clicked caret, index 3.
    re->SetEventMask(0);
    w.notes.clear();
    w.Type(L"q");
    CHECK(w.Count(L"textchanged") == 0);
    CHECK(re->GetText() == L"helqlo");

    // Characters from an input method arrive as WM_IME_CHAR and become ordinary characters.
    SendMessageW(w.hwnd, WM_IME_CHAR, L'中', 1);
    // The character is inserted at the caret, right after q.
    w.Pump();
    CHECK(re->GetText() == L"helq中lo");
}

TEST_CASE("rich edit: single line Enter notifies, narrow boxes wrap, undo takes typing back") {
    TestWindow w(kSkin);
    auto* single = w.Find<CRichEditUI>(L"single");
    // In a single-line box Enter adds no line; it raises a return note instead.
    single->SetFocus();
    w.Type(L"one");
    w.Key(VK_RETURN);
    CHECK(single->GetLineCount() == 1);
    CHECK(w.Count(L"return") == 1);
    CHECK(single->GetText() == L"one");

    auto* narrow = w.Find<CRichEditUI>(L"narrow");
    narrow->SetFocus();
    // The 23-character text can't fit on one 60-pixel line, so it wraps.
    w.Type(L"wrap these words please");
    CHECK(narrow->GetLineCount() > 2);
    CHECK(narrow->CanUndo());
    narrow->SetReadOnly(true); // the text box makes itself read-only, then takes the typing back
    CHECK(narrow->Undo());
    CHECK(narrow->GetTextLength() < 23);
    CHECK(narrow->IsReadOnly());
    // Typing while read-only changes nothing, so no z appears.
    w.Type(L"z");
    CHECK(narrow->GetText().Find(L'z') < 0);
    narrow->SetReadOnly(false);

    narrow->SetText(L"");
    // A \r inside appended text starts a new line, giving two.
    narrow->AppendText(L"x\ry");
    CHECK(narrow->GetLineCount() == 2);
}

namespace {

// Holds Ctrl down in the thread's key state, as a real key press would.
struct CtrlHeld {
    // Setting the high bit 0x80 of VK_CONTROL's entry marks the key down and the destructor clears
    // it, so each scope block below is one Ctrl press.
    CtrlHeld() { Set(0x80); }
    ~CtrlHeld() { Set(0); }
    // Reads the whole thread key state and writes it back with only VK_CONTROL changed, so other
    // keys keep their state.
    static void Set(BYTE state) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_CONTROL] = state;
        SetKeyboardState(keys);
    }
};

// Returns the clipboard's Unicode text, or an empty string when the clipboard can't be opened or
// holds no such format.
std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
        // The lock lives only in this block, so it is released before CloseClipboard.
        uilib::ScopedGlobalLock lock(h);
        if (lock.Get()) text = static_cast<const wchar_t*>(lock.Get());
    }
    CloseClipboard();
    return text;
}

} // namespace

TEST_CASE("rich edit: Ctrl+A, C, X, V and Z from the keyboard") {
    TestWindow w(kSkin);
    auto* re = w.Find<CRichEditUI>(L"re");
    re->SetFocus();
    w.Type(L"hello");
    {
        CtrlHeld ctrl;
        // Ctrl+A selects all the text, then Ctrl+C copies it to the clipboard.
        w.Key('A');
        w.Key('C');
    }
    CHECK(re->GetSelText() == L"hello");
    CHECK(ClipboardText() == L"hello");
    // Clears the selection, so the paste below adds to the text instead of replacing it, giving
    // hellohello.
    re->SetSel(-1, -1);
    {
        CtrlHeld ctrl;
        w.Key('V');
    }
    CHECK(re->GetText() == L"hellohello");
    re->SetSel(0, 5);
    {
        CtrlHeld ctrl;
        // Cuts the first five characters, leaving one hello and putting the cut text on the
        // clipboard.
        w.Key('X');
    }
    CHECK(re->GetText() == L"hello");
    CHECK(ClipboardText() == L"hello");
    re->SetReadOnly(true);
    {
        CtrlHeld ctrl;
        // Read-only blocks the paste.
        w.Key('V');
    }
    CHECK(re->GetText() == L"hello");
    re->SetReadOnly(false);
    {
        CtrlHeld ctrl;
        // Ctrl+Z must undo something; the exact text afterwards isn't checked.
        w.Key('Z');
    }
    CHECK(re->GetText() != L"hello");
}
