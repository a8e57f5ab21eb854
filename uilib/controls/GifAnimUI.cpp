// CGifAnimUI: frames decoded once from the skin, advanced by a control timer.
#include "uilib/controls/GifAnimUI.h"

#include "uilib/core/UIManager.h"
#include "uilib/core/ValueParse.h"
#include "uilib/image/ImageAttribute.h"
#include "uilib/image/ImageDecoder.h"
#include "uilib/render/RenderEngine.h"

namespace {
// Timer id for frame advancing. DoEvent handles only timer events carrying this id and passes
// every other timer to the base control.
const UINT kFrameTimer = 0x6F1F;
}

// The decoded frames sit behind a unique_ptr. A null pointer means nothing has been loaded yet. An
// empty list means a load was tried but produced no frames.
struct CGifAnimUI::Frames {
    std::vector<uilib::DecodedFrame> list;
};

CGifAnimUI::CGifAnimUI() = default;

CGifAnimUI::~CGifAnimUI() = default;

LPCTSTR CGifAnimUI::GetClass() const {
    return L"GifAnimUI";
}

LPVOID CGifAnimUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && _wcsicmp(pstrName, L"GifAnim") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

// The old frames are always replaced and playback rewinds to frame 0 before any step can fail. So
// a bad or missing "bkimage" leaves an empty frame list and nothing is painted.
void CGifAnimUI::LoadFrames() {
    m_frames = std::make_unique<Frames>();
    m_iCurrentFrame = 0;
    uilib::ImageAttribute attr;
    if (!uilib::ParseImageAttribute(m_sBkImage.View(), attr) || attr.file.empty()) return;
    std::vector<BYTE> bytes;
    if (!CPaintManagerUI::LoadResourceFile(attr.file.c_str(), bytes)) return;
    uilib::DecodeFrames(bytes.data(), bytes.size(), m_frames->list);
    // With "autosize", the control's fixed size is taken from the first frame; the other frames
    // are assumed to share it.
    if (m_bAutoSize && !m_frames->list.empty()) {
        SetFixedWidth(m_frames->list[0].image.width);
        SetFixedHeight(m_frames->list[0].image.height);
    }
}

// Frames are decoded only on the first init; later inits keep them. Autoplay starts only when
// there are at least two frames.
void CGifAnimUI::DoInit() {
    if (!m_frames) LoadFrames();
    if (m_bAutoPlay) PlayGif();
}

int CGifAnimUI::GetFrameCount() const {
    return m_frames ? int(m_frames->list.size()) : 0;
}
int CGifAnimUI::GetCurrentFrame() const {
    return m_iCurrentFrame;
}

// Returns 0 when frames are not loaded or the index is out of range.
UINT CGifAnimUI::GetFrameDelay(int iFrame) const {
    if (!m_frames || iFrame < 0 || iFrame >= GetFrameCount()) return 0;
    return m_frames->list[size_t(iFrame)].delayMs;
}

bool CGifAnimUI::IsPlaying() const {
    return m_bPlaying;
}
void CGifAnimUI::SetAutoPlay(bool bAuto) {
    m_bAutoPlay = bAuto;
}
bool CGifAnimUI::IsAutoPlay() const {
    return m_bAutoPlay;
}

// The timer is one-shot in effect: each firing kills it and re-arms it with the delay of the newly
// shown frame. This lets frames with different delays each get their own. A single-frame image
// never schedules.
void CGifAnimUI::ScheduleNextFrame() {
    if (!m_bPlaying || GetFrameCount() < 2) return;
    SetTimer(kFrameTimer, GetFrameDelay(m_iCurrentFrame));
}

// Repeat calls do nothing. For zero or one frame m_bPlaying stays false.
void CGifAnimUI::PlayGif() {
    if (m_bPlaying || GetFrameCount() < 2) return;
    m_bPlaying = true;
    ScheduleNextFrame();
}

void CGifAnimUI::PauseGif() {
    m_bPlaying = false;
    KillTimer(kFrameTimer);
}

// Unlike PauseGif, this rewinds to the first frame and repaints it.
void CGifAnimUI::StopGif() {
    PauseGif();
    m_iCurrentFrame = 0;
    Invalidate();
}

void CGifAnimUI::DoEvent(TEventUI& event) {
    // The index wraps modulo the frame count. With 3 frames, frame 2 goes to (2+1)%3 = 0, so the
    // animation loops.
    if (event.Type == UIEVENT_TIMER && event.wParam == kFrameTimer) {
        KillTimer(kFrameTimer);
        if (GetFrameCount() > 0) m_iCurrentFrame = (m_iCurrentFrame + 1) % GetFrameCount();
        Invalidate();
        ScheduleNextFrame();
        return;
    }
    CControlUI::DoEvent(event);
}

// Hiding pauses playback. Showing again resumes only with autoplay, so a GIF started by hand with
// autoplay off stays paused.
void CGifAnimUI::SetVisible(bool bVisible) {
    CControlUI::SetVisible(bVisible);
    if (!bVisible)
        PauseGif();
    else if (m_bAutoPlay)
        PlayGif();
}

void CGifAnimUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (!pstrName || !pstrValue) return;
    std::wstring_view name(pstrName);
    if (name == L"autoplay") {
        SetAutoPlay(uilib::ParseBool(pstrValue, true));
    } else if (name == L"autosize") {
        m_bAutoSize = uilib::ParseBool(pstrValue, false);
    } else if (name == L"bkimage") {
        // The comparison must be made before the base class stores the new value. Frames are
        // reloaded only if they were already loaded; before DoInit, DoInit loads them. Playback
        // resumes if it was running or autoplay is on.
        bool changed = m_sBkImage != pstrValue;
        CControlUI::SetAttribute(pstrName, pstrValue);
        if (changed && m_frames) {
            bool playing = m_bPlaying;
            PauseGif();
            LoadFrames();
            if (playing || m_bAutoPlay) PlayGif();
        }
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CGifAnimUI::PaintBkImage(HDC hDC) {
    if (!m_frames || m_frames->list.empty()) return;
    // m_iCurrentFrame stays inside the list because LoadFrames resets it to 0 and DoEvent wraps it
    // modulo the frame count.
    const uilib::DecodedImage& frame = m_frames->list[size_t(m_iCurrentFrame)].image;
    RECT source = {0, 0, frame.width, frame.height};
    CRenderEngine::DrawImage(hDC, frame.bitmap.Get(), m_rcItem, m_rcPaint, source, RECT{0, 0, 0, 0},
                             frame.hasAlpha);
}
