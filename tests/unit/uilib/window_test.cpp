// A real skinned window under Wine: skin from a folder, clicks routed to Notify, capture while
// the button is held, timers, modal runs with their codes, Esc, images and painting.
#include <doctest.h>

#include <functional>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "uilib/UILib.h"

namespace {

// Returns a fixed subfolder of the user's temp directory and creates it. CreateDirectoryW's result
// is ignored, so when the folder already exists each SkinFolder reuses it and overwrites the same
// files.
std::wstring TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    std::wstring folder = std::wstring(base) + L"uilib_window_test\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// CREATE_ALWAYS replaces any earlier file of the same name. A path that cannot be opened stops the
// test through REQUIRE, while the byte count actually written is not checked.
void WriteBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    REQUIRE(f != INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(f, bytes.data(), DWORD(bytes.size()), &written, nullptr);
    CloseHandle(f);
}

// Converts in two passes. With a length of -1, the first call returns the size including the
// terminating null, so the string gets n - 1 characters and the second call's null lands in the
// string's own terminator slot. If the first call returns zero, the result is empty.
std::string Utf8(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, s.data(), n, nullptr, nullptr);
    return s;
}

// A 24-bit BMP file of one colour (0xRRGGBB).
std::string SolidBmp(int w, int h, DWORD rgb) {
    // BMP rows are padded to a multiple of 4 bytes. For example, w = 4 gives 12 bytes, which stays
    // 12, while w = 5 gives 15, which rounds up to 16.
    int stride = (w * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = w;
    // A positive height makes the bitmap bottom-up, but every row here is identical, so the row
    // order does not matter.
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    // This is the BMP file signature. The pixel data starts straight after the two headers, with
    // no colour table because the image is 24-bit.
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + DWORD(stride * h);
    std::string out(reinterpret_cast<char*>(&fh), sizeof(fh));
    out.append(reinterpret_cast<char*>(&ih), sizeof(ih));
    std::string row(size_t(stride), '\0');
    for (int x = 0; x < w; ++x) {
        // Each pixel is stored blue, green, red, so 0xFF0000 puts 0xFF in the third byte. The
        // padding bytes stay zero.
        row[size_t(x * 3)] = char(rgb & 0xFF);
        row[size_t(x * 3 + 1)] = char((rgb >> 8) & 0xFF);
        row[size_t(x * 3 + 2)] = char((rgb >> 16) & 0xFF);
    }
    for (int y = 0; y < h; ++y)
        out += row;
    return out;
}

// Pumps this thread's messages (through the library's pre-filters) until done() or 5 s.
bool PumpUntil(const std::function<bool()>& done) {
    // The tick difference is computed in unsigned arithmetic, so it stays correct even if the
    // counter wraps during the 5 s.
    DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > 5000) return false;
        // Blocks for up to 20 ms or until input arrives, so the loop does not spin while done() is
        // still false.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The library sees each message first, as a normal loop would. Only messages it does
            // not consume go through the standard translate and dispatch.
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    return true;
}

// Records every event it gets.
class RecorderUI : public CControlUI {
  public:
    LPCTSTR GetClass() const override { return L"Recorder"; }
    // Copies each event before handing it to the base, so normal handling still runs and tests can
    // later inspect the type, point, key and wParam.
    void DoEvent(TEventUI& event) override {
        events.push_back(event);
        CControlUI::DoEvent(event);
    }
    std::vector<TEventUI> events;
};

// Builds its UI from the named skin file and records init calls, notifications, clicks and whether
// the final message arrived, for the tests to check.
class TestWindow : public WindowImplBase {
  public:
    explicit TestWindow(std::wstring skin) : skin_(std::move(skin)) {}
    std::vector<std::wstring> notes;
    std::vector<std::wstring> clicks;
    int inits = 0;
    bool finalMessage = false;

  protected:
    LPCTSTR GetWindowClassName() const override { return L"UilibTestWindow"; }
    CDuiString GetSkinFile() override { return skin_.c_str(); }
    void InitWindow() override { ++inits; }
    void Notify(TNotifyUI& msg) override {
        // Each note is stored as "type:name", for example "click:ok", with an empty name when
        // there is no sender.
        notes.push_back(std::wstring(msg.sType.GetData()) + L":" +
                        (msg.pSender ? msg.pSender->GetName().GetData() : L""));
        WindowImplBase::Notify(msg);
    }
    void OnClick(TNotifyUI& msg) override {
        clicks.push_back(msg.pSender->GetName().GetData());
        WindowImplBase::OnClick(msg);
    }
    // Only Escape is handled here: it closes the window with code 2, which the modal test expects
    // ShowModal to return. Any other key returns false.
    bool ResponseDefaultKeyEvent(WPARAM key) override {
        if (key != VK_ESCAPE) return false;
        Close(2);
        return true;
    }
    // Creates a RecorderUI for the custom "Recorder" tag in kSkin and returns null for any other
    // class name.
    CControlUI* CreateControl(LPCTSTR cls) override {
        return wcscmp(cls, L"Recorder") == 0 ? new RecorderUI : nullptr;
    }
    // Replaces any base behaviour with just a flag, which the first test checks right after
    // DestroyWindow.
    void OnFinalMessage(HWND) override { finalMessage = true; }

  private:
    std::wstring skin_;
};

// The main skin is a 200×120 window with a green root. Controls are floated at fixed pixel
// rectangles: "ok" at 10..60×10..40, "rec" at 100..150×10..40, "picture" at 10..30×60..80 showing
// red.bmp, and "missing", whose image file is never written. It ends with a max/restore pair at
// the same spot, with the restore button hidden.
const wchar_t kSkin[] =
    L"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
    L"<Window size=\"200,120\" caption=\"0,0,0,30\">"
    L"<VerticalLayout name=\"root\" bkcolor=\"#FF00FF00\">"
    L"  <Button name=\"ok\" float=\"true\" pos=\"10,10,60,40\" tooltip=\"确定\"/>"
    L"  <Recorder name=\"rec\" float=\"true\" pos=\"100,10,150,40\"/>"
    L"  <Control name=\"picture\" float=\"true\" pos=\"10,60,30,80\" bkimage=\"red.bmp\"/>"
    L"  <Control name=\"missing\" float=\"true\" pos=\"40,60,60,80\" bkimage=\"file='scrollbar.bmp'\"/>"
    L"  <Button name=\"maxbtn\" float=\"true\" pos=\"160,0,180,20\"/>"
    L"  <Button name=\"restorebtn\" float=\"true\" pos=\"160,0,180,20\" visible=\"false\"/>"
    L"</VerticalLayout>"
    L"</Window>";

// Writes every skin and image the tests use into the temp folder, then points the paint manager at
// that folder. Skin and image names then resolve to these files. Each test creates one, and it
// rewrites all the files.
struct SkinFolder {
    SkinFolder() {
        folder = TempFolder();
        WriteBytes(folder + L"test.xml", Utf8(kSkin));
        // Unclosed tags, for the test that expects creation to fail.
        WriteBytes(folder + L"broken.xml", "<Window><VerticalLayout>");
        WriteBytes(
            folder + L"progress.xml",
            "<Window size=\"200,40\"><VerticalLayout bkcolor=\"#FF00FF00\">"
            "<Progress name=\"bar\" float=\"true\" pos=\"0,10,100,30\" max=\"10000\" foreimage=\"red.bmp\"/>"
            "</VerticalLayout></Window>");
        // A 4×4 solid red image, used by the main, progress and shadow skins.
        WriteBytes(folder + L"red.bmp", SolidBmp(4, 4, 0xFF0000));
        // A shadow size of 5 on each side of a 100×80 window gives the 110×90 shadow rectangle
        // checked in the shadow test.
        WriteBytes(folder + L"shadow.xml",
                   "<Window size=\"100,80\" showshadow=\"true\" shadowimage=\"red.bmp\" "
                   "shadowcorner=\"1,1,1,1\" shadowsize=\"5\"><Control/></Window>");
        // The zip is cleared before the path is set, so images are looked up in the folder written
        // above.
        CPaintManagerUI::ClearResourceZip();
        CPaintManagerUI::SetResourcePath(folder.c_str());
    }
    std::wstring folder;
};

// Created with zero size and without WS_VISIBLE. The first test still finds 200×120, which is the
// skin's size.
HWND CreateHidden(TestWindow& w) {
    return w.Create(nullptr, L"test", WS_POPUP, 0, 0, 0, 0, 0);
}

// The messages are posted rather than sent, so nothing happens until a pump runs. The move carries
// MK_LBUTTON, so the button counts as still held when the pointer reaches the release point.
void Click(HWND hwnd, int x, int y, int upX, int upY) {
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(upX, upY));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(upX, upY));
}

} // namespace

TEST_CASE("a click on a button reaches Notify and OnClick") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = CreateHidden(w);
    REQUIRE(hwnd != nullptr);
    CHECK(w.inits == 1);
    RECT rc;
    GetWindowRect(hwnd, &rc);
    CHECK(rc.right - rc.left == 200);
    CHECK(rc.bottom - rc.top == 120);
    // An unknown name gives null rather than some other control.
    CHECK(w.GetPaintManager().FindControl(L"nosuch") == nullptr);

    // Both (20,20) and (22,22) lie inside "ok" at 10..60×10..40, so this press and release make
    // one click.
    Click(hwnd, 20, 20, 22, 22);
    CHECK(PumpUntil([&] { return !w.clicks.empty(); }));
    REQUIRE(w.clicks.size() == 1);
    CHECK(w.clicks[0] == L"ok");
    auto has = [&](const wchar_t* note) {
        return std::find(w.notes.begin(), w.notes.end(), note) != w.notes.end();
    };
    // windowinit arrives with the root layout as its sender.
    CHECK(has(L"windowinit:root"));
    CHECK(has(L"setfocus:ok"));
    CHECK(has(L"click:ok"));

    // Released outside the button: no click.
    w.clicks.clear();
    // The release at (120,100) is outside "ok", so the button must not report a click, and the
    // capture must still be released.
    Click(hwnd, 20, 20, 120, 100);
    // Queued behind the click messages so the second pump has something to drain before the queue
    // is empty.
    PostMessageW(hwnd, WM_NULL, 0, 0);
    CHECK(PumpUntil([&] { return w.GetPaintManager().GetCapturedControl() == nullptr; }));
    // Waits until the queue is empty, so the check on clicks below sees every posted message
    // handled.
    CHECK(PumpUntil([] {
        MSG m;
        return !PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    }));
    CHECK(w.clicks.empty());
    // The final message has arrived by the time DestroyWindow returns, so finalMessage can be
    // checked at once.
    DestroyWindow(hwnd);
    CHECK(w.finalMessage);
}

TEST_CASE("moves go to the pressed control while the button is held outside it") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = CreateHidden(w);
    REQUIRE(hwnd != nullptr);
    auto* rec = static_cast<RecorderUI*>(w.GetPaintManager().FindControl(L"rec"));
    REQUIRE(rec != nullptr);
    // The press at (110,20) is inside "rec". The move and release at (5,100) are outside every
    // floated control, so the move can only reach rec through capture.
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 20));
    PostMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 100));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 100));
    CHECK(PumpUntil([&] {
        return std::any_of(rec->events.begin(), rec->events.end(),
                           [](const TEventUI& e) { return e.Type == UIEVENT_BUTTONUP; });
    }));
    bool movedOutside = std::any_of(rec->events.begin(), rec->events.end(), [](const TEventUI& e) {
        return e.Type == UIEVENT_MOUSEMOVE && e.ptMouse.x == 5 && e.ptMouse.y == 100;
    });
    CHECK(movedOutside);
    CHECK(std::any_of(rec->events.begin(), rec->events.end(),
                      [](const TEventUI& e) { return e.Type == UIEVENT_BUTTONDOWN; }));
    DestroyWindow(hwnd);
}

TEST_CASE("control timers deliver timer events") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = CreateHidden(w);
    REQUIRE(hwnd != nullptr);
    auto* rec = static_cast<RecorderUI*>(w.GetPaintManager().FindControl(L"rec"));
    // Timer id 3 fires every 10 ms. The test waits for a timer event whose wParam carries that id.
    REQUIRE(rec->SetTimer(3, 10));
    CHECK(PumpUntil([&] {
        return std::any_of(rec->events.begin(), rec->events.end(),
                           [](const TEventUI& e) { return e.Type == UIEVENT_TIMER && e.wParam == 3; });
    }));
    // The timer is stopped before the window is destroyed.
    rec->KillTimer(3);
    DestroyWindow(hwnd);
}

TEST_CASE("modal runs return the code the window closed with") {
    SkinFolder skin;
    {
        TestWindow w(L"test.xml");
        REQUIRE(CreateHidden(w) != nullptr);
        // WM_CLOSE with wParam 7 is queued before ShowModal starts its loop. The run must end with
        // that code and leave the object with no window handle.
        w.PostMessageW(WM_CLOSE, 7, 0);
        CHECK(w.ShowModal() == 7);
        CHECK(w.GetHWND() == nullptr);
    }
    {
        TestWindow w(L"test.xml");
        HWND hwnd = CreateHidden(w);
        REQUIRE(hwnd != nullptr);
        // Escape reaches ResponseDefaultKeyEvent, whose Close(2) becomes ShowModal's result.
        PostMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
        CHECK(w.ShowModal() == 2);
    }
}

TEST_CASE("a skin that cannot be built fails the creation") {
    SkinFolder skin;
    TestWindow broken(L"broken.xml");
    // A skin that does not parse and a file that does not exist both make Create return null.
    CHECK(CreateHidden(broken) == nullptr);
    TestWindow missing(L"nosuch.xml");
    CHECK(CreateHidden(missing) == nullptr);
}

TEST_CASE("images from the skin, registered bitmaps and the painted picture") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = CreateHidden(w);
    REQUIRE(hwnd != nullptr);
    CPaintManagerUI& pm = w.GetPaintManager();
    // red.bmp from the folder reports its 4×4 size. scrollbar.bmp, which was never written, gives
    // null.
    const TImageInfo* red = pm.GetImageEx(L"red.bmp");
    REQUIRE(red != nullptr);
    CHECK(red->nX == 4);
    CHECK(red->nY == 4);
    CHECK(pm.GetImageEx(L"scrollbar.bmp") == nullptr);

    BYTE* bits = nullptr;
    // The bits pointer lets the test fill the 8×8 bitmap directly. 0xFF0000FF is opaque blue in
    // ARGB.
    HBITMAP blue = CRenderEngine::CreateARGB32Bitmap(nullptr, 8, 8, &bits);
    for (int i = 0; i < 64; ++i)
        reinterpret_cast<DWORD*>(bits)[i] = 0xFF0000FF;
    // The bitmap is registered under a name, and a later lookup by that name must return the same
    // info pointer.
    const TImageInfo* added = pm.AddImage(L"blueimage", blue, 8, 8, false, false);
    REQUIRE(added != nullptr);
    CHECK(pm.GetImage(L"blueimage") == added);
    // Gives "missing", whose own file is absent, the registered image. The pixel at (45,65) checks
    // it.
    pm.FindControl(L"missing")->SetBkImage(L"blueimage");

    // Paint the whole client into a DIB and look at a few pixels.
    BYTE* out = nullptr;
    // Renders the whole client area through WM_PRINTCLIENT into a 200×120 32-bit bitmap selected
    // into a memory DC.
    uilib::BitmapHandle target(CRenderEngine::CreateARGB32Bitmap(nullptr, 200, 120, &out));
    uilib::MemoryDC dc(nullptr);
    {
        uilib::ScopedSelect select(dc.Get(), target.Get());
        SendMessageW(hwnd, WM_PRINTCLIENT, WPARAM(dc.Get()), PRF_CLIENT);
        // Flushes batched GDI drawing so the bits are complete before they are read.
        GdiFlush();
    }
    // Reads rows from the top at 200 pixels per row and masks off the alpha byte, so only RGB is
    // compared.
    auto at = [&](int x, int y) { return reinterpret_cast<DWORD*>(out)[y * 200 + x] & 0xFFFFFF; };
    CHECK(at(5, 5) == 0x00FF00);   // the root's background
    CHECK(at(15, 65) == 0xFF0000); // red.bmp stretched over its control
    CHECK(at(45, 65) == 0x0000FF); // the registered bitmap by name
    CHECK(pm.RemoveImage(L"blueimage"));
    CHECK(pm.GetImage(L"blueimage") == nullptr);
    // Removing a name that is already gone reports false.
    CHECK_FALSE(pm.RemoveImage(L"blueimage"));
    DestroyWindow(hwnd);
}

TEST_CASE("a registered image moves to a new name with its bitmap") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = CreateHidden(w);
    REQUIRE(hwnd != nullptr);
    CPaintManagerUI& pm = w.GetPaintManager();
    // A null bits pointer is passed because the pixel contents do not matter here.
    HBITMAP first = CRenderEngine::CreateARGB32Bitmap(nullptr, 8, 8, nullptr);
    HBITMAP second = CRenderEngine::CreateARGB32Bitmap(nullptr, 4, 4, nullptr);
    // "old" is added with the alpha flag set, so the rename can be shown to carry it over.
    REQUIRE(pm.AddImage(L"old", first, 8, 8, true, false) != nullptr);
    REQUIRE(pm.AddImage(L"taken", second, 4, 4, false, false) != nullptr);

    // Renaming onto a name already in use replaces that entry. "taken" must then hold the first
    // bitmap with its 8-pixel width and alpha flag. The second bitmap is deleted, and the moved
    // one stays alive.
    CHECK(pm.RenameImage(L"old", L"taken"));
    CHECK(pm.GetImage(L"old") == nullptr);
    const TImageInfo* moved = pm.GetImage(L"taken");
    REQUIRE(moved != nullptr);
    CHECK(moved->hBitmap == first);
    CHECK(moved->nX == 8);
    CHECK(moved->bAlpha);
    CHECK(GetObjectType(first) == OBJ_BITMAP); // kept, not deleted with its old entry
    CHECK(GetObjectType(second) == 0);         // the image it replaced is gone

    // Renaming a name that no longer exists fails, and so does renaming to an empty name.
    CHECK_FALSE(pm.RenameImage(L"old", L"again"));
    CHECK_FALSE(pm.RenameImage(L"taken", L""));
    CHECK(pm.RemoveImage(L"taken"));
    // Removing the entry deletes the bitmap it now holds.
    CHECK(GetObjectType(first) == 0);
    DestroyWindow(hwnd);
}

TEST_CASE("painting with and without the back buffer shows the same picture") {
    SkinFolder skin;
    // The same picture must come out both with and without the back buffer.
    for (bool buffered : {true, false}) {
        CAPTURE(buffered);
        TestWindow w(L"test.xml");
        // Visible at (40,40) with the skin's 200×120 size, so real paints reach the screen.
        HWND hwnd = w.Create(nullptr, L"test", WS_POPUP | WS_VISIBLE, 0, 40, 40, 200, 120);
        REQUIRE(hwnd != nullptr);
        w.GetPaintManager().SetBackBuffered(buffered);
        // Only the lower half is painted again after the colour changes.
        UpdateWindow(hwnd);
        // After the first paint in green, the root turns blue. ValidateRect drops the invalidation
        // this causes, so only the lower rectangle is repainted, and the upper half must keep the
        // old green.
        w.GetPaintManager().FindControl(L"root")->SetBkColor(0xFF0000FF);
        ValidateRect(hwnd, nullptr);
        RECT lower{0, 60, 200, 120};
        InvalidateRect(hwnd, &lower, FALSE);
        UpdateWindow(hwnd);
        // Pixels are read from the window's own DC, meaning what is on screen.
        uilib::WindowDC dc(hwnd);
        auto at = [&](int x, int y) { return GetPixel(dc.Get(), x, y) & 0xFFFFFF; };
        CHECK(at(5, 50) == RGB(0, 0xFF, 0));  // the first paint, left alone
        CHECK(at(5, 100) == RGB(0, 0, 0xFF)); // the repainted part
        CHECK(at(15, 65) == RGB(0xFF, 0, 0)); // red.bmp
        DestroyWindow(hwnd);
    }
}

TEST_CASE("a progress value invalidates the bar only when the fill moves by a pixel") {
    SkinFolder skin;
    TestWindow w(L"progress.xml");
    HWND hwnd = w.Create(nullptr, L"test", WS_POPUP | WS_VISIBLE, 0, 40, 40, 200, 40);
    REQUIRE(hwnd != nullptr);
    // GetInterface(L"Progress") gives the progress-bar view of the found control.
    auto* bar = static_cast<CProgressUI*>(w.GetPaintManager().FindControl(L"bar")->GetInterface(L"Progress"));
    REQUIRE(bar != nullptr);
    UpdateWindow(hwnd);
    // True while some part of the window is waiting to be repainted.
    auto invalid = [&] {
        RECT r{};
        return GetUpdateRect(hwnd, &r, FALSE) != FALSE;
    };
    // 100 pixels for 10,000 values: a pixel per 100 values.
    struct Case {
        int value;
        bool repaints;
    } cases[] = {{1, false}, {99, false}, {100, true}, {150, false}, {10000, true}, {0, true}};
    for (const Case& c : cases) {
        CAPTURE(c.value);
        bar->SetValue(c.value);
        CHECK(bar->GetValue() == c.value);
        CHECK(invalid() == c.repaints);
        UpdateWindow(hwnd);
    }
    // What shows is the value at the time of painting, whichever values came between.
    bar->SetValue(5049);
    UpdateWindow(hwnd);
    uilib::WindowDC dc(hwnd);
    CHECK((GetPixel(dc.Get(), 49, 20) & 0xFFFFFF) == RGB(0xFF, 0, 0));
    CHECK((GetPixel(dc.Get(), 51, 20) & 0xFFFFFF) == RGB(0, 0xFF, 0));
    DestroyWindow(hwnd);
}

TEST_CASE("maximising swaps the maximise and restore buttons") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    // Shown so that maximising and restoring are real state changes.
    HWND hwnd = w.Create(nullptr, L"test", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
    REQUIRE(hwnd != nullptr);
    CControlUI* maxButton = w.GetPaintManager().FindControl(L"maxbtn");
    CControlUI* restoreButton = w.GetPaintManager().FindControl(L"restorebtn");
    CHECK(maxButton->IsVisible());
    CHECK_FALSE(restoreButton->IsVisible());
    ShowWindow(hwnd, SW_MAXIMIZE);
    // The swap is waited for by pumping, because the button visibility changes through messages.
    CHECK(PumpUntil([&] { return IsZoomed(hwnd) && restoreButton->IsVisible(); }));
    CHECK_FALSE(maxButton->IsVisible());
    ShowWindow(hwnd, SW_RESTORE);
    CHECK(PumpUntil([&] { return !IsZoomed(hwnd) && maxButton->IsVisible(); }));
    CHECK_FALSE(restoreButton->IsVisible());
    DestroyWindow(hwnd);
}

TEST_CASE("the skin's shadow follows the window") {
    SkinFolder skin;
    TestWindow w(L"shadow.xml");
    HWND hwnd = w.Create(nullptr, L"test", WS_POPUP, 0, 100, 100, 0, 0);
    REQUIRE(hwnd != nullptr);
#if __has_include("uilib/shadow/WndShadow.h")
    REQUIRE(w.GetShadow() != nullptr);
    HWND shadow = w.GetShadow()->GetHWND();
    REQUIRE(shadow != nullptr);
    w.ShowWindow(true, false);
    CHECK(PumpUntil([&] { return IsWindowVisible(shadow) != 0; }));
    RECT rc;
    GetWindowRect(shadow, &rc);
    // 100×80 plus 5 pixels on each side gives 110×90.
    CHECK(rc.right - rc.left == 110);
    CHECK(rc.bottom - rc.top == 90);
#endif
    DestroyWindow(hwnd);
}

TEST_CASE("keys go to the focused control; hovering shows the tooltip") {
    SkinFolder skin;
    TestWindow w(L"test.xml");
    HWND hwnd = w.Create(nullptr, L"test", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0);
    REQUIRE(hwnd != nullptr);
    auto* rec = static_cast<RecorderUI*>(w.GetPaintManager().FindControl(L"rec"));
    // Focus must land on rec so the key messages below are routed to it.
    rec->SetFocus();
    CHECK(w.GetPaintManager().GetFocus() == rec);
    // The key-down must arrive with chKey 'A', and the character message with the same wide
    // character that was posted.
    PostMessageW(hwnd, WM_KEYDOWN, 'A', 0);
    PostMessageW(hwnd, WM_CHAR, L'好', 0);
    CHECK(PumpUntil([&] {
        return std::any_of(rec->events.begin(), rec->events.end(),
                           [](const TEventUI& e) { return e.Type == UIEVENT_CHAR && e.chKey == L'好'; });
    }));
    CHECK(std::any_of(rec->events.begin(), rec->events.end(),
                      [](const TEventUI& e) { return e.Type == UIEVENT_KEYDOWN && e.chKey == 'A'; }));
    // Focus moving away tells the old control.
    w.GetPaintManager().SetFocus(nullptr);
    CHECK(std::any_of(rec->events.begin(), rec->events.end(),
                      [](const TEventUI& e) { return e.Type == UIEVENT_KILLFOCUS; }));
    CHECK(std::find(w.notes.begin(), w.notes.end(), L"killfocus:rec") != w.notes.end());

    // The pointer really over the button, away from where other test programs put their windows:
    // hover tracking ends at once with a WM_MOUSELEAVE when the pointer is elsewhere.
    SetWindowPos(hwnd, HWND_TOPMOST, 1400, 700, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
    SetCursorPos(1400 + 20, 700 + 20);
    // (20,20) is inside "ok". The move sets the hot control, and the hover should show the tooltip
    // from the skin.
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    PostMessageW(hwnd, WM_MOUSEHOVER, 0, MAKELPARAM(20, 20));
    CHECK(PumpUntil([&] {
        HWND tip = w.GetPaintManager().GetToolTipWindow();
        return tip && IsWindowVisible(tip);
    }));
    // The control under the pointer at the time of the hover is "ok".
    CHECK(w.GetPaintManager().GetHotControl() == w.GetPaintManager().FindControl(L"ok"));
    DestroyWindow(hwnd);
}

namespace {

// Passes every message on unchanged. Its only role is to be installed as a subclass before the
// skin is built.
LRESULT CALLBACK PassThrough(HWND h, UINT m, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR) {
    return DefSubclassProc(h, m, w, l);
}

// Like a window that puts its own shadow on before the base builds the skin.
class OwnShadowWindow : public TestWindow {
  public:
    OwnShadowWindow() : TestWindow(L"shadow.xml") {}

  protected:
    // Installs subclass id 1 on the new window before TestWindow's OnCreate builds the shadow
    // skin.
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        SetWindowSubclass(m_hWnd, PassThrough, 1, 0);
        return TestWindow::OnCreate(uMsg, wParam, lParam, bHandled);
    }
    // Takes the subclass off the window and does not set the finalMessage flag.
    void OnFinalMessage(HWND hwnd) override { RemoveWindowSubclass(hwnd, PassThrough, 1); }
};

} // namespace

TEST_CASE("a window with a shadow of its own gets no second one from the skin") {
    SkinFolder skin;
    OwnShadowWindow w;
    HWND hwnd = w.Create(nullptr, L"test", WS_POPUP, 0, 100, 100, 0, 0);
    REQUIRE(hwnd != nullptr);
    // Even with shadow.xml asking for a shadow, this window must end up with none.
    CHECK(w.GetShadow() == nullptr);
    DestroyWindow(hwnd);
}
