// CPaintManagerUI's tables: fonts by id, images by name and default attribute lists, each
// either the window's own or shared by every window of the process.
#include <mutex>

#include "uilib/core/UIManager.h"
#include "uilib/core/UIManagerImpl.h"
#include "uilib/image/ImageDecoder.h"

using uilib::Shared;
using uilib::SharedLock;

// ---- fonts ----

namespace {

// Two fonts count as the same only when name, size and all three style flags match; a null name is
// compared as an empty name.
bool SameFont(const TFontInfo& f, LPCTSTR name, int size, bool bold, bool underline, bool italic) {
    return f.sFontName == (name ? name : L"") && f.iSize == size && f.bBold == bold &&
           f.bUnderline == underline && f.bItalic == italic;
}

} // namespace

HFONT CPaintManagerUI::AddFont(int id, LPCTSTR name, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool bShared) {
    // Row skins declare their shared fonts again for every row: keep the existing handle,
    // which controls may still be using.
    if (bShared) {
        // The lock covers only this lookup and is released before MakeFont, so a new font is never
        // created while the shared lock is held.
        std::lock_guard<std::mutex> guard(SharedLock());
        auto it = Shared().fonts.find(id);
        if (it != Shared().fonts.end() && SameFont(it->second->info, name, nSize, bBold, bUnderline, bItalic))
            return it->second->info.hFont;
    } else {
        auto it = m_impl->fonts.find(id);
        if (it != m_impl->fonts.end() && SameFont(it->second->info, name, nSize, bBold, bUnderline, bItalic))
            return it->second->info.hFont;
    }
    // Reached when the id is new or its attributes changed; assigning into the table destroys the
    // entry stored earlier under that id.
    std::unique_ptr<uilib::FontEntry> entry = uilib::MakeFont(name, nSize, bBold, bUnderline, bItalic);
    // When creation fails, nothing is stored and any earlier entry under this id stays in place.
    if (!entry) return nullptr;
    // The handle is copied out before the move, since entry is empty afterwards.
    HFONT font = entry->info.hFont;
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        Shared().fonts[id] = std::move(entry);
    } else {
        m_impl->fonts[id] = std::move(entry);
    }
    return font;
}

TFontInfo* CPaintManagerUI::GetFontInfo(int id) {
    // The window's own table wins over the shared one, so a window can override a shared id; an id
    // found in neither falls back to the default font, not to null.
    auto it = m_impl->fonts.find(id);
    if (it != m_impl->fonts.end()) return &it->second->info;
    {
        std::lock_guard<std::mutex> guard(SharedLock());
        auto shared = Shared().fonts.find(id);
        if (shared != Shared().fonts.end()) return &shared->second->info;
    }
    return GetDefaultFontInfo();
}

HFONT CPaintManagerUI::GetFont(int id) {
    TFontInfo* info = GetFontInfo(id);
    // The stock GUI font is used only when no font info could be produced at all, which happens
    // only when even the fallback font could not be made.
    return info ? info->hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

TFontInfo* CPaintManagerUI::GetDefaultFontInfo() {
    // Lookup order: the window's default id, then its own default font, then the shared default
    // id, then a fallback font made on first need and kept by the window. An id of -2 means no
    // default id is set, which is why SetDefaultFont stores -2 next to its own entry.
    Impl& d = *m_impl;
    if (d.defaultFontId != -2) {
        auto it = d.fonts.find(d.defaultFontId);
        if (it != d.fonts.end()) return &it->second->info;
    }
    if (d.defaultFont) return &d.defaultFont->info;
    {
        std::lock_guard<std::mutex> guard(SharedLock());
        int sharedDefault = Shared().defaultFontId;
        auto it = Shared().fonts.find(sharedDefault);
        // A shared default of -2 is ignored even if the table held an entry with that id.
        if (sharedDefault != -2 && it != Shared().fonts.end()) return &it->second->info;
    }
    // MakeFont gets no name and size 0 here; the result is kept, so later calls reuse it instead
    // of creating a new font each time.
    if (!d.fallbackFont) d.fallbackFont = uilib::MakeFont(nullptr, 0, false, false, false);
    return d.fallbackFont ? &d.fallbackFont->info : nullptr;
}

HFONT CPaintManagerUI::GetDefaultFont() {
    TFontInfo* info = GetDefaultFontInfo();
    return info ? info->hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

void CPaintManagerUI::SetDefaultFont(LPCTSTR name, int nSize, bool bBold, bool bUnderline, bool bItalic,
                                     bool bShared) {
    // Unlike AddFont, the default font is always created anew, with no check against the current
    // one.
    std::unique_ptr<uilib::FontEntry> entry = uilib::MakeFont(name, nSize, bBold, bUnderline, bItalic);
    if (!entry) return;
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        // The shared default lives in the shared font table under id -1, so AddFont(-1, ..., true)
        // and SetDefaultFont(..., true) write the same slot.
        Shared().fonts[-1] = std::move(entry);
        Shared().defaultFontId = -1;
    } else {
        // The window's own default font is kept outside the id table; storing -2 makes
        // GetDefaultFontInfo skip the id lookup and use this entry.
        m_impl->defaultFont = std::move(entry);
        m_impl->defaultFontId = -2;
    }
}

void CPaintManagerUI::SetDefaultFontId(int id) {
    // The window's table is checked first: if id 5 is there, only this window's default changes;
    // if it is only in the shared table, the shared default changes, used by windows with no
    // default of their own; an unknown id is ignored.
    if (m_impl->fonts.count(id)) {
        m_impl->defaultFontId = id;
        return;
    }
    std::lock_guard<std::mutex> guard(SharedLock());
    if (Shared().fonts.count(id)) Shared().defaultFontId = id;
}

DWORD CPaintManagerUI::GetDefaultTextColor() const {
    return m_impl->defaultTextColor;
}
void CPaintManagerUI::SetDefaultTextColor(DWORD c) {
    m_impl->defaultTextColor = c;
}
DWORD CPaintManagerUI::GetDefaultDisabledColor() const {
    return m_impl->defaultDisabledColor;
}
void CPaintManagerUI::SetDefaultDisabledColor(DWORD c) {
    m_impl->defaultDisabledColor = c;
}

// ---- images ----

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR name, HBITMAP hBitmap, int iWidth, int iHeight,
                                            bool bAlpha, bool bShared) {
    // Ownership of hBitmap passes to this call: it is deleted when the name is null or empty, and
    // otherwise kept by the entry's owner.
    if (!name || !*name || !hBitmap) {
        if (hBitmap) ::DeleteObject(hBitmap);
        return nullptr;
    }
    auto entry = std::make_unique<uilib::ImageEntry>();
    entry->owner.Reset(hBitmap);
    entry->info.hBitmap = hBitmap;
    entry->info.nX = iWidth;
    entry->info.nY = iHeight;
    entry->info.bAlpha = bAlpha;
    entry->info.bShared = bShared;
    DIBSECTION dib = {};
    // GetObjectW fills the whole DIBSECTION only for DIB sections; pBits is set only for 32-bit
    // ones and stays null for other bitmaps.
    if (::GetObjectW(hBitmap, sizeof(dib), &dib) == sizeof(dib) && dib.dsBm.bmBitsPixel == 32) {
        entry->info.pBits = static_cast<BYTE*>(dib.dsBm.bmBits);
    }
    // This pointer stays valid after the move below, because the map keeps the unique_ptr and the
    // entry itself does not move.
    const TImageInfo* info = &entry->info;
    // A name that failed to load before is forgotten, so GetImageEx finds the new entry instead of
    // returning null early.
    m_impl->missingImages.erase(name);
    // Registering the same bitmap again under its name must not delete it with the old entry.
    auto store = [&](uilib::ImageMap& map) {
        // operator[] creates an empty slot for a new name; for an existing name the old entry is
        // destroyed by the assignment below.
        std::unique_ptr<uilib::ImageEntry>& slot = map[name];
        if (slot && slot->owner.Get() == hBitmap) slot->owner.Release();
        slot = std::move(entry);
    };
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        store(Shared().images);
    } else {
        store(m_impl->images);
    }
    // An image decoded on first use while painting is drawn by that paint already; invalidating
    // would only paint the whole window a second time.
    if (!m_impl->inPaint) Invalidate();
    return info;
}

const TImageInfo* CPaintManagerUI::AddImage(LPCTSTR name, LPCTSTR type, DWORD mask, bool bShared) {
    if (!name || !*name) return nullptr;
    std::vector<BYTE> bytes;
    uilib::DecodedImage image;
    // Both a missing file and bytes that do not decode are recorded in missingImages.
    if (!LoadResourceFile(name, bytes) || !uilib::DecodeImage(bytes.data(), bytes.size(), mask, image)) {
        m_impl->missingImages.insert(name);
        return nullptr;
    }
    const TImageInfo* info =
        AddImage(name, image.bitmap.Release(), image.width, image.height, image.hasAlpha, bShared);
    // The stored info is const only through the returned pointer; type and mask are written after
    // storing, and not at all when the bitmap overload returned null.
    if (info && type) const_cast<TImageInfo*>(info)->sResType = type;
    if (info) const_cast<TImageInfo*>(info)->dwMask = mask;
    return info;
}

bool CPaintManagerUI::RemoveImage(LPCTSTR name, bool bShared) {
    if (!name) return false;
    // The window's own entry is always removed; bShared only adds the shared table.
    bool removed = m_impl->images.erase(name) > 0;
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        // The shared erase comes first so that the short-circuit of || cannot skip it when the
        // window's entry was already removed.
        removed = Shared().images.erase(name) > 0 || removed;
    }
    if (removed) Invalidate();
    return removed;
}

bool CPaintManagerUI::RenameImage(LPCTSTR name, LPCTSTR newName) {
    if (!name || !newName || !*newName) return false;
    // Only the window's own table is searched, so shared images cannot be renamed here; an entry
    // already under newName is replaced.
    auto it = m_impl->images.find(name);
    if (it == m_impl->images.end()) return false;
    std::unique_ptr<uilib::ImageEntry> entry = std::move(it->second);
    m_impl->images.erase(it);
    m_impl->missingImages.erase(newName);
    m_impl->images[newName] = std::move(entry);
    Invalidate();
    return true;
}

void CPaintManagerUI::RemoveAllImages(bool bShared) {
    m_impl->images.clear();
    // Clearing the missing set lets names that failed before be tried again.
    m_impl->missingImages.clear();
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        Shared().images.clear();
    }
}

const TImageInfo* CPaintManagerUI::GetImage(LPCTSTR name) {
    if (!name || !*name) return nullptr;
    // The window's table is searched before the shared one; unknown names give null and nothing is
    // loaded.
    auto it = m_impl->images.find(name);
    if (it != m_impl->images.end()) return &it->second->info;
    std::lock_guard<std::mutex> guard(SharedLock());
    auto shared = Shared().images.find(name);
    return shared != Shared().images.end() ? &shared->second->info : nullptr;
}

const TImageInfo* CPaintManagerUI::GetImageEx(LPCTSTR name, LPCTSTR type, DWORD mask, bool bShared) {
    if (const TImageInfo* info = GetImage(name)) return info;
    // A name that failed to load once returns null without reading the disk again, until AddImage
    // or RemoveAllImages clears it.
    if (!name || !*name || m_impl->missingImages.count(name)) return nullptr;
    // The name is also the file name passed to LoadResourceFile.
    return AddImage(name, type, mask, bShared);
}

// ---- default attribute lists ----

void CPaintManagerUI::AddDefaultAttributeList(LPCTSTR name, LPCTSTR list, bool bShared) {
    // A null name or list is ignored; an existing list under the same name is replaced.
    if (!name || !list) return;
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        Shared().defaults[name] = list;
    } else {
        m_impl->defaults[name] = list;
    }
}

LPCTSTR CPaintManagerUI::GetDefaultAttributeList(LPCTSTR name) const {
    if (!name) return nullptr;
    auto it = m_impl->defaults.find(name);
    // The pointer points into the stored string, so it stays valid only until that name is
    // replaced or the table is cleared.
    if (it != m_impl->defaults.end()) return it->second.c_str();
    std::lock_guard<std::mutex> guard(SharedLock());
    auto shared = Shared().defaults.find(name);
    return shared != Shared().defaults.end() ? shared->second.c_str() : nullptr;
}

void CPaintManagerUI::RemoveAllDefaultAttributeList(bool bShared) {
    // The window's lists are always cleared; bShared also clears the lists shared by every window.
    m_impl->defaults.clear();
    if (bShared) {
        std::lock_guard<std::mutex> guard(SharedLock());
        Shared().defaults.clear();
    }
}
