// The exported interface: tagScShape's storage and CPubData::GetText_JK. Nothing thrown inside
// gets out: every entry point is noexcept and catches all.
#include "textsight.h"

#include "Ansi.h"
#include "Engine.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace {

// Points at this when no memory was left for a copy, so `text` is never null; never freed.
char g_emptyText[1] = "";

// Returns the shared empty buffer for a null or empty source and when allocation fails, so a
// shape's text is never null; otherwise it returns a heap copy with its terminator ("ab" gives 3
// bytes), which only FreeText may release.
char* CopyText(const char* source) noexcept {
    if (!source || !*source) return g_emptyText;
    size_t n = std::strlen(source) + 1;
    char* copy = new (std::nothrow) char[n];
    if (!copy) return g_emptyText;
    std::memcpy(copy, source, n);
    return copy;
}

// Skips the shared empty buffer, which is static, so any text a shape holds can be passed here.
void FreeText(char* text) noexcept {
    if (text && text != g_emptyText) delete[] text;
}

// Finds the module that holds this function without adding a reference, so the folder is this
// library's and not the host program's. For a path like C:\app\ts.dll it returns C:\app, and it
// returns an empty string when the path has no separator.
std::wstring LibraryFolder() {
    HMODULE self = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&LibraryFolder), &self);
    wchar_t path[MAX_PATH] = L"";
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut short and 0 means the call failed; both give an
    // empty folder.
    std::wstring folder(path, n < MAX_PATH ? n : 0);
    size_t slash = folder.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
}

} // namespace

tagScShape::tagScShape() noexcept : text(g_emptyText) {}

tagScShape::tagScShape(int l, int t, int r, int b, const char* ansiText, int conf) noexcept
    : left(l), top(t), right(r), bottom(b), text(CopyText(ansiText)), confidence(conf) {}

tagScShape::tagScShape(const tagScShape& o) noexcept
    : left(o.left), top(o.top), right(o.right), bottom(o.bottom), text(CopyText(o.text)),
      confidence(o.confidence) {}

tagScShape::tagScShape(tagScShape&& o) noexcept
    : left(o.left), top(o.top), right(o.right), bottom(o.bottom), text(o.text), confidence(o.confidence) {
    // The source keeps the shared empty buffer, so its destructor frees nothing and its text stays
    // non-null.
    o.text = g_emptyText;
}

tagScShape& tagScShape::operator=(const tagScShape& o) noexcept {
    if (this != &o) {
        left = o.left, top = o.top, right = o.right, bottom = o.bottom, confidence = o.confidence;
        SetText(o.text);
    }
    return *this;
}

tagScShape& tagScShape::operator=(tagScShape&& o) noexcept {
    if (this != &o) {
        left = o.left, top = o.top, right = o.right, bottom = o.bottom, confidence = o.confidence;
        FreeText(text);
        text = o.text;
        o.text = g_emptyText;
    }
    return *this;
}

tagScShape::~tagScShape() {
    FreeText(text);
}

void tagScShape::SetText(const char* ansiText) noexcept {
    // Copies before freeing, so passing the shape's own text still works.
    char* copy = CopyText(ansiText);
    FreeText(text);
    text = copy;
}

namespace PubData {

CPubData::CPubData() noexcept = default;
CPubData::~CPubData() = default;

// Builds the shapes in a local vector and keeps the existing entries of `blocks`. The reserve
// before the moves is the last step that can throw, so `blocks` gains either every line or none.
int CPubData::GetText_JK(std::wstring& imagePath, std::vector<tagScShape>& blocks) noexcept {
    try {
        textsight::Recognition recognition = textsight::RecogniseFile(imagePath, LibraryFolder());
        std::vector<tagScShape> found;
        found.reserve(recognition.lines.size());
        for (const textsight::TextLine& line : recognition.lines) {
            std::string ansi = textsight::Utf8ToCodePage(line.text, CP_THREAD_ACP);
            found.emplace_back(line.box.left, line.box.top, line.box.right, line.box.bottom, ansi.c_str(),
                               line.confidence);
        }
        blocks.reserve(blocks.size() + found.size());
        for (tagScShape& shape : found)
            blocks.push_back(std::move(shape));
        // A negative engine result wins; otherwise the result is the number of shapes appended.
        return recognition.result < 0 ? recognition.result : static_cast<int>(found.size());
    } catch (...) {
        return kTextsightEngineFailed;
    }
}

} // namespace PubData
