// List control in a real window: rows built from their own skin, heights, scrolling, selection.
#include <doctest.h>

#include "test_window.h"

namespace {

// The list is 100 pixels tall, so a few 30-pixel rows already need the vertical scroll bar.
const char kSkin[] = "<Window size=\"300,200\"><VerticalLayout>"
                     "<List name=\"list\" height=\"100\" vscrollbar=\"true\" itemhotbkcolor=\"#FFEEEEEE\" "
                     "itemselectedbkcolor=\"#FF3C96D6\"/>"
                     "<Control/>"
                     "</VerticalLayout></Window>";

// A row skin made of a shared font, then a 30-pixel row holding a 40-pixel "Order" label and a
// rich edit that uses that font.
const char kRow[] = "<Window><Font id=\"14\" name=\"Tahoma\" size=\"14\" shared=\"true\"/>"
                    "<ListContainerElement name=\"row\" height=\"30\"><HorizontalLayout>"
                    "<Label name=\"Order\" width=\"40\"/><RichEdit name=\"EditData\" font=\"14\"/>"
                    "</HorizontalLayout></ListContainerElement></Window>";

// Builds one row from kRow against the window's paint manager. sizeof - 1 leaves out the
// terminating null. The row is appended, and its label is set to n. A REQUIRE failing here ends
// the calling test.
CListContainerElementUI* AddRow(TestWindow& w, CListUI* list, int n) {
    CDialogBuilder builder;
    auto* row = static_cast<CListContainerElementUI*>(
        builder.CreateFromMemory(kRow, sizeof kRow - 1, nullptr, &w.pm));
    REQUIRE(row != nullptr);
    REQUIRE(row->GetInterface(L"ListContainerElement") == row);
    REQUIRE(list->Add(row));
    row->FindSubControl(L"Order")->SetText(std::to_wstring(n).c_str());
    return row;
}

} // namespace

TEST_CASE("list: rows, heights and the scroll position") {
    TestWindow w(kSkin);
    auto* list = w.Find<CListUI>(L"list");
    CHECK(list->GetInterface(L"List") == list);
    for (int n = 1; n <= 10; ++n)
        AddRow(w, list, n);
    w.Layout();
    REQUIRE(list->GetCount() == 10);
    const RECT listRect = list->GetPos();
    // Ten 30-pixel rows make 300 pixels of content in a 100-pixel view, so the range is 200, and
    // row 2 starts 60 pixels down.
    CHECK(list->GetScrollRange().cy == 300 - 100);
    CHECK(list->GetItemAt(2)->GetPos().top == listRect.top + 60);

    // Scrolling by 60 brings row 2 to the list's top edge.
    list->SetScrollPos({0, 60});
    w.Layout();
    CHECK(list->GetScrollPos().cy == 60);
    CHECK(list->GetItemAt(2)->GetPos().top == listRect.top);

    // A row that grows pushes the ones below it down.
    list->GetItemAt(0)->SetFixedHeight(54);
    list->SetScrollPos({0, 0});
    w.Layout();
    CHECK(list->GetItemAt(1)->GetPos().top == listRect.top + 54);
    CHECK(list->GetScrollRange().cy == 324 - 100);

    // Row 9 is last, so making it visible scrolls to the end, 224, with its bottom on the list's
    // bottom. Row 0 then returns the position to 0, even before a new layout.
    list->EnsureVisible(9);
    w.Layout();
    CHECK(list->GetScrollPos().cy == 224);
    CHECK(list->GetItemAt(9)->GetPos().bottom == listRect.bottom);
    list->EnsureVisible(0);
    CHECK(list->GetScrollPos().cy == 0);

    // Too far a position is clamped to the range.
    list->SetScrollPos({0, 5000});
    CHECK(list->GetScrollPos().cy == 224);
}

TEST_CASE("list: a row's rich edit measures lines at its real width before the first paint") {
    TestWindow w(kSkin);
    auto* list = w.Find<CListUI>(L"list");
    AddRow(w, list, 1);
    auto* row = AddRow(w, list, 2);
    auto* edit = static_cast<CRichEditUI*>(row->FindSubControl(L"EditData"));
    REQUIRE(edit != nullptr);
    // "short text" is appended one character at a time, 10 in all, so PosFromChar(10) is its end.
    // That point must lie in row 2 and to the right of the 40-pixel label, so the edit already has
    // its width in the row.
    for (const wchar_t* c = L"short text"; *c; ++c)
        edit->AppendText(std::wstring(1, *c).c_str());
    CHECK(edit->GetLineCount() == 1);
    POINT end = edit->PosFromChar(10);
    CHECK(end.y >= row->GetPos().top);
    CHECK(end.y < row->GetPos().bottom);
    CHECK(end.x > list->GetPos().left + 40);
}

TEST_CASE("list: a click selects its row, removal keeps the selection straight") {
    TestWindow w(kSkin);
    auto* list = w.Find<CListUI>(L"list");
    for (int n = 1; n <= 5; ++n)
        AddRow(w, list, n);
    w.Layout();
    CHECK(list->GetCurSel() == -1);
    // Clicks the middle of row 1's label.
    RECT order = static_cast<CContainerUI*>(list->GetItemAt(1))->FindSubControl(L"Order")->GetPos();
    w.Click({(order.left + order.right) / 2, (order.top + order.bottom) / 2});
    CHECK(list->GetCurSel() == 1);
    CHECK(w.Count(L"itemselect") == 1);
    auto* row1 = static_cast<CListContainerElementUI*>(list->GetItemAt(1));
    CHECK(row1->IsSelected());

    // Selecting row 3 clears row 1's selection and sends a second itemselect. Index 7 is beyond
    // the 5 rows and fails.
    CHECK(list->SelectItem(3));
    CHECK_FALSE(row1->IsSelected());
    CHECK(w.Count(L"itemselect") == 2);
    CHECK_FALSE(list->SelectItem(7));

    // Removing row 0 moves the selected row from 3 to 2, and the rows after it are re-indexed.
    // Removing the selected row leaves no selection (-1), and RemoveAll sets the scroll position
    // back to 0.
    list->RemoveAt(0);
    CHECK(list->GetCurSel() == 2);
    CHECK(static_cast<CListContainerElementUI*>(list->GetItemAt(2))->GetIndex() == 2);
    list->RemoveAt(2);
    CHECK(list->GetCurSel() == -1);
    list->RemoveAll();
    CHECK(list->GetCount() == 0);
    CHECK(list->GetScrollPos().cy == 0);
}
