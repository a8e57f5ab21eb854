// CAnnotator: the annotation state of one capture window and the tools that change it:
// tool choice and styles, the toolbar and panels, the press/move/release branches, undo,
// command 209 and the text box. UI thread only; it reaches the window through IAnnotationHost.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "capturo/annotate/AnnotationHost.h"
#include "capturo/annotate/PaintItem.h"
#include "capturo/annotate/StyleSettings.h"
#include "capturo/annotate/Tools.h"

class CControlUI;
class CRichEditUI;
struct TNotifyUI;
struct tagPaintScene;

class CAnnotator {
  public:
    explicit CAnnotator(IAnnotationHost* host = nullptr) : host_(host) {}
    void SetHost(IAnnotationHost* host) { host_ = host; }

    // Finds the toolbar, panels, swatch, font-size list and text box; false if one is missing.
    bool BindControls();
    // The text box's initial state: change notifications, hidden, disabled, red, font 14.
    void SetUpTextBox();

    // ---- tools ----
    void SelectTool(int32_t kind);
    void SetCurrentTool(int32_t kind);
    void ApplyToolStyle(int32_t kind);
    void UndoLastItem();
    void ChoosePaletteColor(int index);
    void ChoosePenSize(const tagPenSize& size);

    // ---- toolbar and panels ----
    void PlaceToolbar();
    void ShowPanels(bool show, int32_t kind);
    bool HitToolbarOrPanels(int x, int y) const;
    // The release step that brings a hidden toolbar back.
    void ShowToolbarIfHidden();
    // Command 209: hide or show the toolbar and switch the menu entry's text.
    void ToggleToolbar(HMENU contextMenu);

    // ---- notifications from the skin; true when the name was one of ours ----
    bool OnClick(TNotifyUI& msg);
    bool OnNotify(TNotifyUI& msg);
    // Commands 200..205 and 209; false for the others, which end or reset the session.
    bool OnCommand(UINT id, HMENU contextMenu);

    // ---- mouse branches once the region is fixed ----
    void OnLButtonDown(POINT p);
    void OnMouseMove(POINT p);
    void OnLButtonUp(POINT p);

    // ---- text box ----
    void TrackTextBox(POINT p);
    void OpenTextBox();
    void CommitTextBox();
    void OnTextChanged();
    void OnFontSizeSelected();

    // The tools' part of going back to region selection: toolbar, panels and text box hidden,
    // no tool engaged, tool options cleared, items emptied. Styles, the current tool and the
    // text box's content and place stay.
    void ResetTools();
    // The controls' state at the start: toolbar and panels hidden, the swatch's first image.
    void SetUpControls();
    void ShowToolbar();
    void HideToolbarPanelsAndTextBox();
    // A press before a region is fixed: it starts a region, and counts as the button held.
    void OnRegionPress() { buttonDown_ = true; }

    // ---- styles, kept in the settings file ----
    void LoadStylesFrom(const std::wstring& path);
    void SaveStylesTo(const std::wstring& path) const;
    const tagToolStyles& Styles() const { return styles_; }
    void SetStyles(const tagToolStyles& next) { styles_ = next; }

    // What DrawPaintItems and the composition need.
    tagPaintScene PaintScene() const;
    void ClearItems();

    // ---- the state, read ----
    const PaintItemList& Items() const { return items_; }
    const tagPaintItem* CurrentItem() const { return currentItem_.get(); }
    bool HasItems() const { return !items_.empty() || currentItem_; }
    bool IsToolActive() const { return toolActive_; }
    bool PanelsShown() const { return panelsShown_; }
    const RECT& PanelRect() const { return panelRect_; }
    // The style panels show and hold `p`.
    bool ShownPanelsContain(POINT p) const;
    bool ToolbarHidden() const { return toolbarHidden_; }
    int32_t CurrentTool() const { return currentTool_; }
    uint32_t CurrentColor() const { return currentColor_; }
    int32_t PenWidth() const { return penWidth_; }
    int32_t PenMargin() const { return penMargin_; }
    bool ReadyForItem() const { return readyForItem_; }
    bool StrokeStarted() const { return strokeStarted_; }
    bool PlacingText() const { return placingText_; }
    // The text box is shown and has the keyboard focus: every key is its own then.
    bool TextBoxHasFocus() const;
    const RECT& TextRect() const { return textRect_; }

  private:
    POINT Clamp(POINT p) const;
    void ShowColor();
    void SetTextBoxColor();
    int FontSizeFromList() const;
    void InvalidateChange(const RECT& before, const RECT& after);
    void MoveTextBox();
    CRichEditUI* Edit() const;

    IAnnotationHost* host_ = nullptr;
    CControlUI* toolbar_ = nullptr;
    CControlUI* penSizePanel_ = nullptr;
    CControlUI* fontSizePanel_ = nullptr;
    CControlUI* colorPanel_ = nullptr;
    CControlUI* swatch_ = nullptr;
    CControlUI* fontSizeList_ = nullptr;
    CControlUI* textBox_ = nullptr;
    bool growingTextBox_ = false; // OnTextChanged is running

    // The tools' state.
    bool toolbarHidden_ = false;
    int32_t currentTool_ = kKindNone;
    bool toolActive_ = false;
    bool panelsShown_ = false;
    int32_t penWidth_ = kDefaultPenWidth;
    int32_t penMargin_ = kDefaultPenMargin;
    uint32_t currentColor_ = kDefaultColor;
    tagToolStyles styles_; // each tool's remembered width and colour
    bool readyForItem_ = true;
    bool buttonDown_ = false;
    POINT dragStart_{};
    POINT dragEnd_{};
    bool strokeStarted_ = false;
    RECT panelRect_{};
    RECT textRect_{};
    bool placingText_ = false;
    std::wstring lastText_;
    int lastTextLength_ = 0;
    PaintItemList items_;
    std::unique_ptr<tagPaintItem> currentItem_;
};
