// The built skin archive's ScrCapture.xml held against the C++ tables: the colour buttons against
// the palette, the tool and pen-size options against their tables, the fonts against the face
// name; and the context menu, as the program builds it, against the command table.
#include <doctest.h>

#include <string>
#include <vector>

#include "capturo/annotate/CommandMenu.h"
#include "capturo/annotate/Commands.h"
#include "capturo/annotate/Palette.h"
#include "capturo/annotate/Rendering.h"
#include "capturo/annotate/Tools.h"
#include "uilib/xml/XmlDocument.h"
#include "uilib/zip/ZipArchive.h"

namespace {

// Each char is copied into one wchar_t of the same value, with no code-page conversion, so it
// turns the narrow path macro into the wide string that CZipArchive::OpenFile takes.
std::wstring Widen(const char* text) {
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// Each REQUIRE ends the calling test at once if the archive does not open, lacks ScrCapture.xml or
// fails to parse, so later checks never run on an empty tree. The root is returned by value, and
// the node pointers that All hands out point into this copy, so they stay valid only while the
// test's local root lives.
CXmlNode LoadSkinLayout() {
    CZipArchive archive;
    REQUIRE(archive.OpenFile(Widen(CAPTURO_SKIN_ARCHIVE)));
    std::vector<unsigned char> bytes;
    REQUIRE(archive.Read(L"ScrCapture.xml", bytes));
    CXmlNode root;
    REQUIRE(ParseXml(bytes.data(), bytes.size(), root));
    return root;
}

// Walks the tree depth-first, visiting a node before its children, so matches come out in document
// order. The colour-button test depends on that order to pair the n-th button with the n-th
// palette entry.
void Collect(const CXmlNode& node, const wchar_t* tag, std::vector<const CXmlNode*>& out) {
    if (node.name == tag) out.push_back(&node);
    for (const CXmlNode& child : node.children)
        Collect(child, tag, out);
}

std::vector<const CXmlNode*> All(const CXmlNode& root, const wchar_t* tag) {
    std::vector<const CXmlNode*> out;
    Collect(root, tag, out);
    return out;
}

// Returns the first node whose name attribute equals the given name, or nullptr. Nodes that have
// no name attribute are skipped rather than compared.
const CXmlNode* Named(const std::vector<const CXmlNode*>& nodes, const wchar_t* name) {
    for (const CXmlNode* n : nodes) {
        const wchar_t* value = n->Attribute(L"name");
        if (value && std::wstring(value) == name) return n;
    }
    return nullptr;
}

// A missing attribute comes back as an empty string, so a check against an absent attribute fails
// as a plain comparison instead of dereferencing null.
std::wstring Attr(const CXmlNode& node, const wchar_t* name) {
    const wchar_t* value = node.Attribute(name);
    return value ? value : L"";
}

bool Mentions(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
}

} // namespace

TEST_CASE("the skin's colour buttons are the palette's, in its order") {
    const CXmlNode root = LoadSkinLayout();
    std::vector<const CXmlNode*> colourButtons;
    // rfind with start position 0 matches only at index 0, which makes it a prefix test: every
    // Button whose name begins with btncolor is collected, in document order.
    for (const CXmlNode* button : All(root, L"Button")) {
        if (Attr(*button, L"name").rfind(L"btncolor", 0) == 0) colourButtons.push_back(button);
    }
    // The count must match before the loop indexes colourButtons by palette position. Without it,
    // a skin with fewer buttons would read past the vector's end.
    REQUIRE(colourButtons.size() == static_cast<size_t>(kPaletteSize));
    for (int i = 0; i < kPaletteSize; ++i) {
        const tagPaletteEntry& entry = kPalette[i];
        const CXmlNode& button = *colourButtons[i];
        CAPTURE(entry.index);
        CHECK(Attr(button, L"name") == entry.button);
        CHECK(Attr(button, L"userdata") == std::to_wstring(entry.index));
        // Only a substring is required, so the image attribute may carry other settings around the
        // file='...' part. Both the normal and the hot image must name the entry's swatch file.
        CHECK(Mentions(Attr(button, L"normalimage"), L"file='" + std::wstring(entry.buttonImage) + L"'"));
        CHECK(Mentions(Attr(button, L"hotimage"), L"file='" + std::wstring(entry.buttonImage) + L"'"));
    }
}

TEST_CASE("the skin's tool and pen-size options are the tables', with the tables' tooltips") {
    const CXmlNode root = LoadSkinLayout();
    const std::vector<const CXmlNode*> options = All(root, L"Option");
    for (const tagToolInfo& tool : kTools) {
        CAPTURE(tool.kind);
        const CXmlNode* option = Named(options, tool.option);
        REQUIRE(option != nullptr);
        CHECK(Attr(*option, L"group") == L"penstyle");
        CHECK(Attr(*option, L"tooltip") == tool.tooltip);
    }
    // Counting every penstyle option in the skin, not just the named ones, also catches an option
    // in the group that no tool in kTools owns.
    size_t penStyleOptions = 0;
    for (const CXmlNode* option : options)
        penStyleOptions += Attr(*option, L"group") == L"penstyle" ? 1 : 0;
    CHECK(penStyleOptions == static_cast<size_t>(kToolCount));
    // Pen-size options are checked only for existence and group. Their count is not compared with
    // kPenSizes.
    for (const tagPenSize& size : kPenSizes) {
        CAPTURE(size.width);
        const CXmlNode* option = Named(options, size.button);
        REQUIRE(option != nullptr);
        CHECK(Attr(*option, L"group") == L"pensize");
    }
}

TEST_CASE("every font of the skin uses the program's face name") {
    const CXmlNode root = LoadSkinLayout();
    const std::vector<const CXmlNode*> fonts = All(root, L"Font");
    REQUIRE_FALSE(fonts.empty());
    for (const CXmlNode* font : fonts) {
        // Records the length of the font's id in a failure report, not the id itself.
        CAPTURE(Attr(*font, L"id").size());
        CHECK(Attr(*font, L"name") == kUiFaceName);
    }
}

TEST_CASE("the context menu holds every command where the table puts it") {
    HMENU menu = CreateCaptureMenu();
    REQUIRE(menu != nullptr);
    int separators = 0;
    for (const tagCommandInfo& command : kCommands) {
        CAPTURE(command.id);
        // MenuPosition gives the slot the program places the command in. The separator check reads
        // the slot just after it.
        const int position = MenuPosition(command.id);
        CHECK(::GetMenuItemID(menu, position) == command.id);
        if (command.separatorFollows) {
            CHECK((::GetMenuState(menu, position + 1, MF_BYPOSITION) & MF_SEPARATOR) != 0);
            ++separators;
        }
    }
    // The added entries follow the commands' part behind a separator of their own.
    const int added = static_cast<int>(std::size(kCommands)) + separators;
    // added counts the commands plus the separators that follow them, and this index must hold the
    // separator before the added entries. Traced with the next test's layout: commands 200 to 211
    // make 12, and the separators after 205 and 208 make 2, so added is 14. The separator sits at
    // 14, the one added entry at 15, and the item count is 14 + 1 + 1 = 16.
    CHECK((::GetMenuState(menu, added, MF_BYPOSITION) & MF_SEPARATOR) != 0);
    for (size_t i = 0; i < std::size(kAddedMenuEntries); ++i)
        CHECK(::GetMenuItemID(menu, added + 1 + static_cast<int>(i)) == kAddedMenuEntries[i].id);
    CHECK(::GetMenuItemCount(menu) == added + 1 + static_cast<int>(std::size(kAddedMenuEntries)));
    // Command 209 switches the text of the entry at this position.
    CHECK(::GetMenuItemID(menu, kToggleToolbarMenuPosition) == kCmdToggleToolbar);
    // Position 11 follows from the layout: six commands, a separator, three commands and a
    // separator fill slots 0 to 10, which puts 209 at slot 11.
    CHECK(kToggleToolbarMenuPosition == 11);
    ::DestroyMenu(menu);
}

TEST_CASE("the menu keeps positions 0 to 13 and pins to the screen after them") {
    // 0 stands for a separator.
    const UINT positions[] = {200, 201, 202, 203, 204, 205, 0, 206, 207, 208, 0, 209, 210, 211, 0, 212};
    HMENU menu = CreateCaptureMenu();
    REQUIRE(menu != nullptr);
    REQUIRE(::GetMenuItemCount(menu) == static_cast<int>(std::size(positions)));
    for (int i = 0; i < static_cast<int>(std::size(positions)); ++i) {
        CAPTURE(i);
        if (positions[i] == 0)
            CHECK((::GetMenuState(menu, i, MF_BYPOSITION) & MF_SEPARATOR) != 0);
        else
            CHECK(::GetMenuItemID(menu, i) == positions[i]);
    }
    wchar_t text[64] = {};
    ::GetMenuStringW(menu, 15, text, 64, MF_BYPOSITION);
    // Slot 15 is the one added entry after the last separator. Its text is compared literally, and
    // IsCaptureCommand must reject its id, so it lies outside the command table's range.
    CHECK(std::wstring(text) == L"钉在屏幕上");
    CHECK_FALSE(IsCaptureCommand(kCmdPinToScreen));
    ::DestroyMenu(menu);
}
