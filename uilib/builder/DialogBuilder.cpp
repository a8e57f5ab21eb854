// CDialogBuilder: XML skin → window attributes, fonts, images, default attribute lists and
// the control tree. Malformed XML or a missing file gives nullptr; unknown tags are skipped.
#include "uilib/builder/DialogBuilder.h"

#include <algorithm>
#include <string_view>

#include "uilib/controls/ContainerUI.h"
#include "uilib/controls/ControlFactory.h"
#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/xml/XmlDocument.h"

namespace {

// Returns the attribute's text, or the fallback when the node lacks it, so callers can parse it or
// test its first character without a null check; an attribute that is present but empty still
// yields "", not the fallback.
const wchar_t* Attr(const CXmlNode& node, const wchar_t* name, const wchar_t* fallback = L"") {
    const wchar_t* v = node.Attribute(name);
    return v ? v : fallback;
}

// Each attribute is first handed to SetWindowAttribute and then, for the names below, to a typed
// setter, so a name known to both is applied twice.
void ApplyWindowAttributes(const CXmlNode& window, CPaintManagerUI& pm) {
    for (const auto& [name, value] : window.attributes) {
        pm.SetWindowAttribute(name.c_str(), value.c_str());
        RECT rc;
        SIZE sz;
        if (name == L"size") {
            // A value that ParseSize rejects leaves the setting unchanged rather than zeroing it.
            if (uilib::ParseSize(value, sz)) pm.SetInitSize(sz.cx, sz.cy);
        } else if (name == L"caption") {
            if (uilib::ParseRect(value, rc)) pm.SetCaptionRect(rc);
        } else if (name == L"sizebox") {
            if (uilib::ParseRect(value, rc)) pm.SetSizeBox(rc);
        } else if (name == L"mininfo") {
            if (uilib::ParseSize(value, sz)) pm.SetMinInfo(sz.cx, sz.cy);
        } else if (name == L"maxinfo") {
            if (uilib::ParseSize(value, sz)) pm.SetMaxInfo(sz.cx, sz.cy);
        } else if (name == L"roundcorner") {
            if (uilib::ParseSize(value, sz)) pm.SetRoundCorner(sz.cx, sz.cy);
        } else if (name == L"alpha" || name == L"opacity") {
            // A value that is not an integer becomes 255; for example "abc" gives 255 and "128"
            // gives 128.
            pm.SetTransparent(uilib::ParseIntOr(value, 255));
        } else if (name == L"defaultfontcolor") {
            // The current default is the fallback, so an unparsable color keeps what the manager
            // already has.
            pm.SetDefaultTextColor(uilib::ParseColorOr(value, pm.GetDefaultTextColor()));
        } else if (name == L"disabledfontcolor") {
            pm.SetDefaultDisabledColor(uilib::ParseColorOr(value, pm.GetDefaultDisabledColor()));
        }
    }
}

void AddFontNode(const CXmlNode& node, CPaintManagerUI& pm) {
    // A missing or unparsable id gives -1 and the font is dropped below; a missing size gives 12.
    int id = uilib::ParseIntOr(Attr(node, L"id"), -1);
    int size = uilib::ParseIntOr(Attr(node, L"size"), 12);
    bool bold = uilib::ParseBool(Attr(node, L"bold"));
    bool underline = uilib::ParseBool(Attr(node, L"underline"));
    bool italic = uilib::ParseBool(Attr(node, L"italic"));
    bool shared = uilib::ParseBool(Attr(node, L"shared"));
    const wchar_t* name = Attr(node, L"name");
    if (id < 0) return;
    // A font becomes the default only when AddFont succeeded, so a failed font never replaces the
    // default id.
    if (!pm.AddFont(id, name, size, bold, underline, italic, shared)) return;
    if (uilib::ParseBool(Attr(node, L"default"))) pm.SetDefaultFontId(id);
}

// Fonts, images and default lists; true when the node was one of those.
bool ApplyResourceNode(const CXmlNode& node, CPaintManagerUI* pm) {
    // Resource tags return true even when pm is null, so BuildChildren skips them instead of
    // trying to create a control named Font, Image or Default.
    if (node.name == L"Font") {
        if (pm) AddFontNode(node, *pm);
        return true;
    }
    if (node.name == L"Image") {
        if (pm && *Attr(node, L"name")) {
            const wchar_t* type = node.Attribute(L"restype");
            DWORD mask = uilib::ParseColorOr(Attr(node, L"mask"), 0);
            // An image the manager already has under this name is not added again, so the first
            // definition wins across repeated builds and includes.
            if (!pm->GetImage(Attr(node, L"name")))
                pm->AddImage(Attr(node, L"name"), type, mask, uilib::ParseBool(Attr(node, L"shared")));
        }
        return true;
    }
    // Stores an attribute list keyed by a control tag name; BuildControl applies it before the
    // node's own attributes.
    if (node.name == L"Default") {
        if (pm && *Attr(node, L"name"))
            pm->AddDefaultAttributeList(Attr(node, L"name"), Attr(node, L"value"),
                                        uilib::ParseBool(Attr(node, L"shared")));
        return true;
    }
    return false;
}

class TreeBuilder {
  public:
    TreeBuilder(IDialogBuilderCallback* cb, CPaintManagerUI* pm) : cb_(cb), pm_(pm) {}

    // Builds the control elements among nodes; returns the first one made.
    CControlUI* BuildChildren(const std::vector<CXmlNode>& nodes, CControlUI* parent, int depth) {
        // Include results count toward first as well, so the earliest control of either kind is
        // returned.
        CControlUI* first = nullptr;
        for (const CXmlNode& node : nodes) {
            if (ApplyResourceNode(node, pm_)) continue;
            if (node.name == L"Include") {
                CControlUI* included = BuildInclude(node, parent);
                if (!first) first = included;
                continue;
            }
            // Tags that neither the factory nor the callback can create give null and are skipped
            // together with their children.
            CControlUI* control = BuildControl(node, parent, depth);
            if (!control) continue;
            if (!first) first = control;
            // Without a parent only the first control is wanted.
            if (!parent) break;
        }
        return first;
    }

  private:
    // Built-in tags win: the callback is only asked for tags the factory does not know, so it
    // cannot replace a built-in control.
    CControlUI* Create(const std::wstring& tag) {
        if (CControlUI* c = uilib::CreateBuiltinControl(tag.c_str())) return c;
        return cb_ ? cb_->CreateControl(tag.c_str()) : nullptr;
    }

    CControlUI* BuildControl(const CXmlNode& node, CControlUI* parent, int depth) {
        CControlUI* control = Create(node.name);
        if (!control) return nullptr;
        // The manager is attached with bInit false; defaults are applied before the node's
        // attributes, so the node's own value wins for the same name.
        control->SetManager(pm_, parent, false);
        if (pm_) {
            if (LPCTSTR defaults = pm_->GetDefaultAttributeList(node.name.c_str()))
                control->ApplyAttributeList(defaults);
        }
        for (const auto& [name, value] : node.attributes)
            control->SetAttribute(name.c_str(), value.c_str());
        // Children are built before this control joins its parent; only containers get them, and
        // nodes nested deeper than 200 levels are ignored.
        auto* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
        if (container && !node.children.empty() && depth < 200)
            BuildChildren(node.children, container, depth + 1);
        if (parent) {
            auto* parentContainer = static_cast<CContainerUI*>(parent->GetInterface(L"Container"));
            // If the parent is not a container or refuses the control, the control and any
            // children already added to it are deleted and null is returned.
            if (!parentContainer || !parentContainer->Add(control)) {
                delete control;
                return nullptr;
            }
        }
        return control;
    }

    CControlUI* BuildInclude(const CXmlNode& node, CControlUI* parent) {
        // includeDepth_ is per thread and shared by every TreeBuilder, since each nested
        // CDialogBuilder makes its own; depths 0 to 8 pass, so a file that includes itself stops
        // after nine nested levels.
        if (includeDepth_ > 8) return nullptr;
        // A count below 1 becomes 1 and the loop stops at 100; count="0" builds once, count="500"
        // builds 100 copies.
        int count = std::max(1, uilib::ParseIntOr(Attr(node, L"count"), 1));
        CControlUI* first = nullptr;
        // The first Create loads and parses the file; later iterations reuse the kept document
        // because the file name matches.
        CDialogBuilder nested;
        // Raised around the loop and lowered after it, so sibling Includes start at the same
        // depth.
        ++includeDepth_;
        for (int i = 0; i < count && i < 100; ++i) {
            CControlUI* c = nested.Create(Attr(node, L"source"), cb_, pm_, parent);
            if (!first) first = c;
            if (!parent) break;
        }
        --includeDepth_;
        return first;
    }

    IDialogBuilderCallback* cb_;
    CPaintManagerUI* pm_;
    static thread_local int includeDepth_;
};

thread_local int TreeBuilder::includeDepth_ = 0;

} // namespace

CDialogBuilder::CDialogBuilder() = default;
CDialogBuilder::~CDialogBuilder() = default;

CControlUI* CDialogBuilder::Create(LPCTSTR pstrSkinFile, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager, CControlUI* pParent) {
    // The kept document is reused only for a non-empty name equal to the last successful load;
    // otherwise the file is read and parsed again.
    CDuiString file = pstrSkinFile;
    if (m_root && file == m_sLoadedFile && !file.IsEmpty())
        return BuildDocument(pCallback, pManager, pParent);
    std::vector<BYTE> bytes;
    // On a read failure the kept document and name are dropped, so a later Create() without a file
    // returns null.
    if (!CPaintManagerUI::LoadResourceFile(file, bytes)) {
        m_root.reset();
        m_sLoadedFile.Empty();
        m_sError = CDuiString(L"cannot read ") + file;
        return nullptr;
    }
    CControlUI* control = CreateFromMemory(bytes.data(), bytes.size(), pCallback, pManager, pParent);
    // CreateFromMemory clears m_sLoadedFile, so the name is recorded only after a successful
    // parse, even if no control came out.
    if (m_root) m_sLoadedFile = file;
    return control;
}

CControlUI* CDialogBuilder::CreateFromMemory(const void* pData, size_t size,
                                             IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                             CControlUI* pParent) {
    m_sLoadedFile.Empty();
    auto root = std::make_unique<CXmlNode>();
    std::wstring error;
    // Null data, zero size or a parse error drops any kept document; an empty parser message is
    // reported as "empty document".
    if (!pData || size == 0 || !ParseXml(pData, size, *root, &error)) {
        m_root.reset();
        m_sError = error.empty() ? L"empty document" : error;
        return nullptr;
    }
    m_root = std::move(root);
    return BuildDocument(pCallback, pManager, pParent);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                   CControlUI* pParent) {
    // With no parsed document nothing is built and m_sError keeps its previous text.
    if (!m_root) return nullptr;
    return BuildDocument(pCallback, pManager, pParent);
}

CDuiString CDialogBuilder::GetLastErrorMessage() const {
    return m_sError;
}

CControlUI* CDialogBuilder::BuildDocument(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager,
                                          CControlUI* pParent) {
    // Cleared at the start of each build, so a load error does not outlive a later successful
    // build.
    m_sError.Empty();
    TreeBuilder builder(pCallback, pManager);
    CControlUI* result = nullptr;
    if (m_root->name == L"Window") {
        // Window attributes reach the manager only when building without a parent; building rows
        // into a parent leaves the window settings alone.
        if (pManager && !pParent) ApplyWindowAttributes(*m_root, *pManager);
        result = builder.BuildChildren(m_root->children, pParent, 0);
    } else {
        // A root that is not Window is built as a single control; the one-element vector holds a
        // copy of the whole root subtree.
        result = builder.BuildChildren(std::vector<CXmlNode>{*m_root}, pParent, 0);
    }
    // This also covers skins whose controls were all refused by pParent.
    if (!result) m_sError = L"no control in the skin";
    return result;
}
