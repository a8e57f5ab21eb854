// Folder placeholders in the paths of the shortcuts to remove. Pure; the system's values are
// read in SystemFolders.cpp.
#include "Placeholders.h"

namespace uninst {

const wchar_t* const kPlaceholders[kPlaceholderCount] = {
    L"{commonappdata}",  L"{commondesktop}", L"{userdesktop}",  L"{userappdata}",
    L"{usersmprograms}", L"{sys}",           L"{computername}",
};

std::wstring ReplaceAll(std::wstring text, const std::wstring& what, const std::wstring& with) {
    if (what.empty()) return text;
    for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
    return text;
}

std::wstring ExpandFolderPlaceholders(const std::wstring& text, const PlaceholderValue& value) {
    std::wstring out = text;
    for (int i = 0; i < kPlaceholderCount; ++i)
        out = ReplaceAll(out, kPlaceholders[i], value(i));
    return out;
}

} // namespace uninst
