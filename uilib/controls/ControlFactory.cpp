// Tag name → built-in control: the one table of the library's own tags.
#include "uilib/controls/ControlFactory.h"

#include <cwchar>

#include "uilib/controls/ButtonUI.h"
#include "uilib/controls/ComboUI.h"
#include "uilib/controls/ContainerUI.h"
#include "uilib/controls/EditUI.h"
#include "uilib/controls/GifAnimUI.h"
#include "uilib/controls/LabelUI.h"
#include "uilib/controls/LayoutUI.h"
#include "uilib/controls/ListUI.h"
#include "uilib/controls/ProgressUI.h"
#include "uilib/controls/RichEditUI.h"
#include "uilib/controls/ScrollBarUI.h"

namespace uilib {
namespace {

// Each call returns a new control allocated with new, which the caller owns; one instantiation per
// class serves every tag that maps to it.
template <typename T> CControlUI* Make() {
    return new T;
}

// One row of the lookup table: a tag string and the function that builds its control.
struct FactoryEntry {
    const wchar_t* tag;
    CControlUI* (*make)();
};

// Several tags are aliases for one class, such as VBox and VerticalLayout, or CheckBox and Option.
const FactoryEntry kFactory[] = {
    {L"Control", Make<CControlUI>},
    {L"Container", Make<CContainerUI>},
    {L"VerticalLayout", Make<CVerticalLayoutUI>},
    {L"VBox", Make<CVerticalLayoutUI>},
    {L"HorizontalLayout", Make<CHorizontalLayoutUI>},
    {L"HBox", Make<CHorizontalLayoutUI>},
    {L"TabLayout", Make<CTabLayoutUI>},
    {L"Label", Make<CLabelUI>},
    {L"Text", Make<CTextUI>},
    {L"Button", Make<CButtonUI>},
    {L"Option", Make<COptionUI>},
    {L"CheckBox", Make<COptionUI>},
    {L"Progress", Make<CProgressUI>},
    {L"GifAnim", Make<CGifAnimUI>},
    {L"ScrollBar", Make<CScrollBarUI>},
    {L"Edit", Make<CEditUI>},
    {L"RichEdit", Make<CRichEditUI>},
    {L"List", Make<CListUI>},
    {L"ListContainerElement", Make<CListContainerElementUI>},
    {L"ListLabelElement", Make<CListLabelElementUI>},
    {L"Combo", Make<CComboUI>},
};

} // namespace

// Scans the table in order with a case-sensitive wcscmp, so "button" finds nothing, and only the
// first row with a matching tag is ever used.
CControlUI* CreateBuiltinControl(const wchar_t* tag) {
    // A null tag and an unknown tag both give nullptr.
    if (!tag) return nullptr;
    for (const FactoryEntry& e : kFactory) {
        if (wcscmp(e.tag, tag) == 0) return e.make();
    }
    return nullptr;
}

} // namespace uilib
