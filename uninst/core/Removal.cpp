// The removal of an installation. Every file, folder and registry failure is passed over on
// purpose: what cannot go stays, and the progress display moves on past it.
#include "Removal.h"

#include <windows.h>

#include <algorithm>
#include <cwchar>

#include "Placeholders.h"
#include "UninstPaths.h"

namespace uninst {

const wchar_t* const kShortcuts[3] = {
    L"{usersmprograms}\\Capturo\\VellumdocCapturo.lnk",
    L"{usersmprograms}\\Capturo\\Capturo.lnk",
    L"{userdesktop}\\Capturo.lnk",
};
const wchar_t kStartMenuFolder[] = L"{usersmprograms}\\Capturo";

const wchar_t* const kRegistryKeys[2] = {
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Capturo",
    L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Capturo.exe",
};

// Names are joined onto the folder with its trailing separator; a folder that cannot be listed
// adds nothing, and only folders are filtered by a leading ".", which also drops "." and "..",
// while such files are listed.
static void AppendTree(IRemovalFileSystem& fs, const std::wstring& path, std::vector<std::wstring>& out) {
    std::wstring folder = WithTrailingSeparator(path);
    std::vector<tagFolderItem> items;
    if (!fs.ListFolder(folder, items)) return;
    for (const auto& item : items) {
        if (!item.isFolder) {
            out.push_back(folder + item.name);
        } else if (!item.name.empty() && item.name[0] != L'.') {
            out.push_back(folder + item.name);
            // A link is listed so that it gets removed itself, but is not entered, so nothing it
            // points at is listed.
            if (!item.isLink) AppendTree(fs, folder + item.name, out);
        }
    }
}

std::vector<std::wstring> ListFolderTree(IRemovalFileSystem& fs, const std::wstring& path) {
    std::vector<std::wstring> out;
    AppendTree(fs, path, out);
    return out;
}

int ProgressPercent(int done, int total) {
    // A total of zero gives 0 instead of dividing by zero; 3 of 8 gives 37.
    return total > 0 ? done * 100 / total : 0;
}

std::wstring ProgressText(int percent) {
    wchar_t text[64];
    swprintf(text, 64, L"正在卸载，请不要关闭：%d%%", percent);
    return text;
}

// Example: "C:\App\x.dll" becomes "C:\App\x.dll.del", then "%TEMP%\x.dll"; the leftover in the
// temporary folder is deleted first so the second rename does not collide, and the last delete
// clears the ".del" when that move failed.
void RemoveFileOrMoveAside(IRemovalFileSystem& fs, const std::wstring& path) {
    if (fs.IsFolder(path)) return;
    if (fs.RemoveFile(path)) return;
    std::wstring aside = path + L".del";
    fs.RenameFile(path, aside);
    fs.RemoveFile(aside);
    std::wstring target = fs.TempFolder() + LastPathElement(path);
    fs.RemoveFile(target);
    fs.RenameFile(aside, target);
    fs.RemoveFile(aside);
}

static void ReportStep(IRemovalProgress& progress, int value, int percent) {
    progress.SetValue(value);
    progress.SetText(ProgressText(percent));
}

void RemoveInstallFolder(IRemovalFileSystem& fs, IRemovalProgress& progress, const std::wstring& path) {
    std::vector<std::wstring> entries = ListFolderTree(fs, path);
    // The folder itself goes in last, so the total counts it among the folders.
    entries.push_back(path);
    const int total = static_cast<int>(entries.size());
    progress.SetRange(0, total);
    int removed = 0;
    std::vector<std::wstring> folders;
    for (int i = 0; i < total; ++i) {
        if (fs.IsFolder(entries[i])) {
            folders.push_back(entries[i]);
            continue;
        }
        RemoveFileOrMoveAside(fs, entries[i]);
        // Example: entries "d\a", "d\s", "d\s\b", "d\" give a total of 4; the files report value 0
        // at 0% and value 1 at 50% (i counts folders too), then "d\s" reports 2 at 50% and "d\"
        // reports 3 at 75%.
        ReportStep(progress, removed, ProgressPercent(i, total));
        ++removed;
    }
    // Longest first: children go before their parents, the installation folder last.
    std::stable_sort(folders.begin(), folders.end(),
                     [](const std::wstring& a, const std::wstring& b) { return a.size() > b.size(); });
    for (const auto& folder : folders) {
        fs.RemoveFolder(folder);
        ReportStep(progress, removed, ProgressPercent(removed, total));
        ++removed;
    }
    // A second try without the trailing separator, and as a file when it will not go as a folder.
    std::wstring bare = EndsWithSeparator(path) ? path.substr(0, path.size() - 1) : path;
    if (!fs.RemoveFolder(bare)) fs.RemoveFile(bare);
}

void RemoveShortcuts(IRemovalFileSystem& fs) {
    for (const wchar_t* shortcut : kShortcuts)
        fs.RemoveFile(ExpandFolderPlaceholders(shortcut));
    // Only an empty folder is removed, so the Start menu folder stays when other items remain in
    // it.
    fs.RemoveFolder(ExpandFolderPlaceholders(kStartMenuFolder));
}

void RemoveRegistryKeys() {
    // Each key goes with all its subkeys; a missing key or a failure is passed over.
    for (const wchar_t* key : kRegistryKeys)
        RegDeleteTreeW(HKEY_CURRENT_USER, key);
}

} // namespace uninst
