// Tool choice and styles, the toolbar and panels, undo, command 209 and the mouse branches.
#include "capturo/annotate/Annotator.h"

#include <cwchar>

#include "capturo/annotate/Palette.h"
#include "capturo/annotate/Rendering.h"
#include "capturo/annotate/ShapeGeometry.h"
#include "capturo/annotate/StyleSettings.h"
#include "capturo/annotate/ToolbarLayout.h"
#include "uilib/UILib.h"

namespace {

// Only the first eight characters of a clicked control's name are compared with this in OnClick.
// Any button whose name starts this way is treated as a colour button, and its user data carries
// the palette index.
constexpr wchar_t kColorButtonPrefix[] = L"btncolor";

// The coordinates must be exactly equal. OnLButtonUp uses this so that a press and a release on
// the same clamped pixel add no item.
bool SamePoint(POINT a, POINT b) {
    return a.x == b.x && a.y == b.y;
}

// Gives the smallest rectangle that covers both, so an item's old and new extent are repainted in
// one Invalidate call.
RECT Union(const RECT& a, const RECT& b) {
    RECT r;
    ::UnionRect(&r, &a, &b);
    return r;
}

// A null control gives null. Otherwise the control is asked for its "Option" interface, and
// callers test the result before selecting.
COptionUI* AsOption(CControlUI* c) {
    return c ? static_cast<COptionUI*>(c->GetInterface(L"Option")) : nullptr;
}

// A missing control counts as hidden, so hit tests can pass members that were never bound.
bool Visible(const CControlUI* c) {
    return c && c->IsVisible();
}

} // namespace

// Without a host, nothing is looked up. All seven lookups run even when an earlier one finds
// nothing, so the controls that were found stay bound. The result is true only when every control
// exists.
bool CAnnotator::BindControls() {
    if (!host_) return false;
    toolbar_ = host_->FindControl(L"menubuttoncontainer");
    penSizePanel_ = host_->FindControl(L"pensizecontainer");
    fontSizePanel_ = host_->FindControl(L"fontsizecontainer");
    colorPanel_ = host_->FindControl(L"colorcontainer");
    swatch_ = host_->FindControl(L"btnselectedcolor");
    fontSizeList_ = host_->FindControl(L"cmbfontsize");
    textBox_ = host_->FindControl(L"editText");
    return toolbar_ && penSizePanel_ && fontSizePanel_ && colorPanel_ && swatch_ && fontSizeList_ && textBox_;
}

// Keeps the point inside the selection, using the current pen size's margin. This needs host_ to
// be set.
POINT CAnnotator::Clamp(POINT p) const {
    return ClampToSelection(p, host_->GetSelectionRect(), penMargin_);
}

// The scene points at items_ and at the current item instead of holding its own list. It is
// therefore valid only while those stay unchanged. Without a host, the selection is an empty
// rectangle.
tagPaintScene CAnnotator::PaintScene() const {
    tagPaintScene scene;
    scene.items = &items_;
    scene.currentItem = currentItem_.get();
    scene.buttonDown = buttonDown_;
    scene.selection = host_ ? host_->GetSelectionRect() : RECT{};
    scene.dragStart = dragStart_;
    return scene;
}

void CAnnotator::ClearItems() {
    items_.clear();
    currentItem_.reset();
}

void CAnnotator::ResetTools() {
    // Unlike SetUpControls, this also hides the text box. The current tool and the styles are left
    // as they are.
    for (CControlUI* c : {toolbar_, penSizePanel_, fontSizePanel_, colorPanel_, textBox_}) {
        if (c) c->SetVisible(false);
    }
    toolActive_ = false;
    panelsShown_ = false;
    for (const tagToolInfo& tool : kTools) {
        if (COptionUI* option = AsOption(host_->FindControl(tool.option))) option->Selected(false, false);
    }
    ClearItems();
}

void CAnnotator::SetUpControls() {
    for (CControlUI* c : {toolbar_, penSizePanel_, fontSizePanel_, colorPanel_}) {
        if (c) c->SetVisible(false);
    }
    if (swatch_) swatch_->SetBkImage(L"14.png");
}

void CAnnotator::ShowToolbar() {
    if (toolbar_) toolbar_->SetVisible(true);
}

void CAnnotator::HideToolbarPanelsAndTextBox() {
    for (CControlUI* c : {penSizePanel_, fontSizePanel_, colorPanel_, toolbar_, textBox_}) {
        if (c) c->SetVisible(false);
    }
}

bool CAnnotator::ShownPanelsContain(POINT p) const {
    return panelsShown_ && RectContains(panelRect_, p);
}

void CAnnotator::LoadStylesFrom(const std::wstring& path) {
    LoadStyles(path, styles_);
}

void CAnnotator::SaveStylesTo(const std::wstring& path) const {
    SaveStyles(path, styles_);
}

// ---- tools ----

void CAnnotator::SelectTool(int32_t kind) {
    // Choosing the tool whose panels already show closes them. Any other choice, or the same tool
    // with its panels closed, opens the panels for that kind. Either way the tool becomes engaged.
    if (panelsShown_ && currentTool_ == kind) {
        panelsShown_ = false;
        ShowPanels(false, kind);
    } else {
        panelsShown_ = true;
        ShowPanels(true, kind);
    }
    toolActive_ = true;
    SetCurrentTool(kind);
}

void CAnnotator::SetCurrentTool(int32_t kind) {
    const int32_t old = currentTool_;
    currentTool_ = kind;
    // Only leaving the text tool for another tool commits the text box. Staying on text, or
    // switching between other tools, does not.
    if (old == kKindText && kind != kKindText) CommitTextBox();
}

void CAnnotator::ApplyToolStyle(int32_t kind) {
    if (IsPenKind(kind)) {
        // The style arrays are indexed by kind minus one. The text tool takes only a colour from
        // them.
        penWidth_ = styles_.widths[kind - 1];
        currentColor_ = styles_.colors[kind - 1];
    } else if (kind == kKindText) {
        currentColor_ = styles_.colors[kKindText - 1];
    }
    // A width from the settings file that no button gives leaves the options and the margin.
    if (const tagPenSize* size = FindPenSizeByWidth(penWidth_)) {
        if (COptionUI* option = AsOption(host_->FindControl(size->button))) option->Selected(true, true);
        penMargin_ = size->margin;
    }
    ShowColor();
}

void CAnnotator::ShowColor() {
    if (swatch_) {
        swatch_->SetBkColor(currentColor_);
        swatch_->SetBkImage(SwatchImageName(PaletteIndex(currentColor_)).c_str());
    }
    SetTextBoxColor();
}

void CAnnotator::ChoosePaletteColor(int index) {
    if (index < 1 || index > kPaletteSize) return; // the skin gives every colour button an index
    // Unlike ShowColor, this already has the palette index and does not derive it from the colour.
    currentColor_ = PaletteColor(index);
    if (swatch_) {
        swatch_->SetBkColor(currentColor_);
        swatch_->SetBkImage(SwatchImageName(index).c_str());
    }
    SetTextBoxColor();
    // Only item kinds remember the colour. With no tool chosen, the current colour changes but no
    // stored style does.
    if (IsItemKind(currentTool_)) styles_.colors[currentTool_ - 1] = currentColor_;
}

void CAnnotator::ChoosePenSize(const tagPenSize& size) {
    penWidth_ = size.width;
    penMargin_ = size.margin;
    // Only pen kinds store the width, so choosing a size while the text tool is current changes no
    // stored style.
    if (IsPenKind(currentTool_)) styles_.widths[currentTool_ - 1] = penWidth_;
}

void CAnnotator::UndoLastItem() {
    // With nothing finished to undo, undo resets the selection without keeping it fixed. Otherwise
    // only the last finished item is removed, and an item still being drawn stays. The canvas is
    // repainted at once.
    if (items_.empty()) {
        host_->ResetSelection(false);
        return;
    }
    items_.pop_back();
    const RECT canvas = host_->GetCanvasRect();
    host_->Invalidate(&canvas, true, true);
}

// ---- toolbar and panels ----

void CAnnotator::PlaceToolbar() {
    // The toolbar's place follows the selection and the monitor areas. The panels are laid out
    // again beside it, keeping their shown or hidden state.
    if (toolbar_) toolbar_->SetPos(GetToolbarRect(host_->GetSelectionRect(), host_->GetMonitorAreas()));
    ShowPanels(panelsShown_, currentTool_);
}

void CAnnotator::ShowPanels(bool show, int32_t kind) {
    // Nothing happens unless all three panels are bound.
    if (!penSizePanel_ || !fontSizePanel_ || !colorPanel_) return;
    if (!show) {
        for (CControlUI* c : {penSizePanel_, fontSizePanel_, colorPanel_})
            c->SetVisible(false);
        return;
    }
    const std::vector<RECT>& areas = host_->GetMonitorAreas();
    const tagPanelLayout layout =
        ComputePanelLayout(GetToolbarRect(host_->GetSelectionRect(), areas), kind, areas);
    // The layout decides whether the font-size panel or the pen-size panel shows. The other is
    // hidden, and the colour panel always shows with it. panelRect_ keeps the layout's rectangle
    // for ShownPanelsContain.
    CControlUI* first = layout.fontPanel ? fontSizePanel_ : penSizePanel_;
    CControlUI* other = layout.fontPanel ? penSizePanel_ : fontSizePanel_;
    other->SetVisible(false);
    first->SetPos(layout.firstPanel);
    first->SetVisible(true);
    colorPanel_->SetPos(layout.colorPanel);
    colorPanel_->SetVisible(true);
    panelRect_ = layout.panelRect;
}

bool CAnnotator::HitToolbarOrPanels(int x, int y) const {
    const POINT p{x, y};
    // The text box is not part of this hit test.
    for (const CControlUI* c : {toolbar_, penSizePanel_, fontSizePanel_, colorPanel_}) {
        if (Visible(c) && RectContains(c->GetPos(), p)) return true;
    }
    return false;
}

void CAnnotator::ShowToolbarIfHidden() {
    // Returns when there is no toolbar or it is already visible. Placing the toolbar before
    // showing it puts it at the current selection.
    if (!toolbar_ || toolbar_->IsVisible()) return;
    PlaceToolbar();
    toolbar_->SetVisible(true);
}

void CAnnotator::ToggleToolbar(HMENU contextMenu) {
    const wchar_t* text = nullptr;
    // Hiding the toolbar also hides the panels. Showing it again brings back only the toolbar, and
    // the panels stay hidden until a tool is chosen. panelsShown_ is left unchanged.
    if (!toolbarHidden_) {
        toolbarHidden_ = true;
        for (CControlUI* c : {toolbar_, penSizePanel_, fontSizePanel_, colorPanel_}) {
            if (c) c->SetVisible(false);
        }
        text = kShowToolbarText;
    } else {
        toolbarHidden_ = false;
        if (toolbar_) toolbar_->SetVisible(true);
        for (CControlUI* c : {penSizePanel_, fontSizePanel_, colorPanel_}) {
            if (c) c->SetVisible(false);
        }
        text = kHideToolbarText;
    }
    if (!contextMenu) return;
    // The entry at the fixed position is found by its ID and given the toggle command and the new
    // text. Without a menu, only visibility changes.
    const UINT entry = ::GetMenuItemID(contextMenu, kToggleToolbarMenuPosition);
    ::ModifyMenuW(contextMenu, entry, MF_BYCOMMAND | MF_STRING, kCmdToggleToolbar, text);
}

// ---- notifications and commands ----

bool CAnnotator::OnClick(TNotifyUI& msg) {
    if (!msg.pSender) return false;
    const CDuiString name = msg.pSender->GetName();
    if (const tagToolInfo* tool = FindToolByOption(name)) {
        // The command reaches OnCommand and SelectTool through the window synchronously. After
        // that, the tool's remembered width and colour are applied.
        host_->SendCommand(tool->command);
        ApplyToolStyle(tool->kind);
        return true;
    }
    static const struct {
        const wchar_t* button;
        UINT command;
    } kButtons[] = {
        {L"undo", kCmdUndo}, {L"save", kCmdSave}, {L"quit", kCmdExit}, {L"done", kCmdCopyAndExit}};
    for (const auto& b : kButtons) {
        if (name == b.button) {
            host_->SendCommand(b.command);
            return true;
        }
    }
    if (name == L"datatext") {
        host_->StartRecognition();
        return true;
    }
    if (const tagPenSize* size = FindPenSizeByButton(name)) {
        ChoosePenSize(*size);
        return true;
    }
    if (std::wcsncmp(name.GetData(), kColorButtonPrefix, 8) == 0) {
        // Non-numeric user data parses to 0, which ChoosePaletteColor rejects. User data "3" gives
        // palette index 3.
        ChoosePaletteColor(static_cast<int>(std::wcstol(msg.pSender->GetUserData().GetData(), nullptr, 10)));
        return true;
    }
    return false;
}

bool CAnnotator::OnNotify(TNotifyUI& msg) {
    if (!msg.pSender) return false;
    const CDuiString name = msg.pSender->GetName();
    if (msg.sType == L"itemselect" && name == L"cmbfontsize") {
        OnFontSizeSelected();
        return true;
    }
    if (msg.sType == L"textchanged" && name == L"editText") {
        OnTextChanged();
        return true;
    }
    return false;
}

bool CAnnotator::OnCommand(UINT id, HMENU contextMenu) {
    if (const tagToolInfo* tool = FindToolByCommand(id)) {
        SelectTool(tool->kind);
        return true;
    }
    if (id == kCmdUndo) {
        UndoLastItem();
        return true;
    }
    if (id == kCmdToggleToolbar) {
        ToggleToolbar(contextMenu);
        return true;
    }
    return false;
}

// ---- mouse ----

void CAnnotator::OnLButtonDown(POINT p) {
    // buttonDown_ is set before the checks, so moves and the release see the press even when no
    // item starts. An item starts only when a tool is engaged, the press is inside the selection,
    // the cursor is the cross, and the previous release has arrived.
    buttonDown_ = true;
    if (!toolActive_ || !RectContains(host_->GetSelectionRect(), p) || !host_->CursorIsCross() ||
        !readyForItem_)
        return;
    readyForItem_ = false;
    dragStart_ = Clamp(p);
    auto item = std::make_unique<tagPaintItem>();
    item->kind = currentTool_;
    item->width = penWidth_;
    item->color = currentColor_;
    item->startX = item->endX = dragStart_.x;
    item->startY = item->endY = dragStart_.y;
    currentItem_ = std::move(item);
    // A brush stroke records its first point at the press.
    if (!strokeStarted_ && currentTool_ == kKindBrush) {
        dragEnd_ = dragStart_;
        strokeStarted_ = true;
        currentItem_->points.push_back(dragStart_);
    }
    // A press outside the text rectangle commits any open text. With the text tool, it then begins
    // placing a new box.
    if (!RectContains(textRect_, dragStart_)) {
        CommitTextBox();
        if (currentTool_ == kKindText) placingText_ = true;
    }
}

void CAnnotator::OnMouseMove(POINT p) {
    // Moves count only while the button is held, an item is being drawn and the cursor is the
    // cross.
    if (!buttonDown_ || !currentItem_ || !host_->CursorIsCross()) return;
    // Visibility and bounds are read before the item changes, so the old shape's area is also
    // repainted.
    const bool wasShown = ShouldDrawCurrentItem(PaintScene());
    const RECT before = ItemPaintBounds(*currentItem_);
    p = Clamp(p);
    currentItem_->endX = p.x;
    currentItem_->endY = p.y;
    const bool brushing = currentTool_ == kKindBrush && strokeStarted_;
    if (brushing) {
        dragEnd_ = p;
        currentItem_->points.push_back(p);
    } else if (currentTool_ == kKindText && placingText_) {
        TrackTextBox(p);
    }
    // Only the changed area is repainted: nothing else on the window can differ.
    const bool nowShown = ShouldDrawCurrentItem(PaintScene());
    // When a brush stroke keeps its visibility, only its tail is repainted. Otherwise the union of
    // the old and new bounds covers erasing the old shape and drawing the new one.
    if (brushing && wasShown == nowShown) {
        const RECT tail = BrushTailBounds(currentItem_->points, currentItem_->width);
        host_->Invalidate(&tail, true, false);
    } else {
        InvalidateChange(before, ItemPaintBounds(*currentItem_));
    }
}

void CAnnotator::InvalidateChange(const RECT& before, const RECT& after) {
    const RECT area = Union(before, after);
    host_->Invalidate(&area, true, false);
}

void CAnnotator::OnLButtonUp(POINT p) {
    if (toolActive_ && host_->CursorIsCross()) {
        // Setting this here lets the next press start an item. When the release lands on the press
        // point, or the item is text, the item is not added and stays current.
        readyForItem_ = true;
        dragEnd_ = Clamp(p);
        if (!SamePoint(dragEnd_, dragStart_) && currentItem_ && currentItem_->kind != kKindText) {
            const RECT before = ItemPaintBounds(*currentItem_);
            currentItem_->endX = dragEnd_.x;
            currentItem_->endY = dragEnd_.y;
            items_.push_back(*currentItem_);
            currentItem_.reset();
            InvalidateChange(before, ItemPaintBounds(items_.back()));
        }
        if (currentTool_ == kKindBrush) strokeStarted_ = false;
        if (currentTool_ == kKindText) OpenTextBox();
    }
    // Runs on every release, even with no tool engaged, before the press state is cleared.
    ShowToolbarIfHidden();
    buttonDown_ = false;
}
