// The recognition road through both models, with the pure steps of Detect, Text and Order between.
#include "Pipeline.h"

#include "Ansi.h"
#include "KernelHandle.h"
#include "Order.h"
#include "Settings.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace textsight {
namespace {

const wchar_t kRuntimeFile[] = L"onnxruntime.dll";
const wchar_t kDetectorFile[] = L"ch_PP-OCRv4_det_infer.onnx";
const wchar_t kRecogniserFile[] = L"ch_PP-OCRv4_rec_infer.onnx";
const wchar_t kKeysFile[] = L"ppocr_keys_v1.txt";

constexpr int kRecogniserHeight = 48;
constexpr int kMaxRecogniserWidth = 8192;
const Normalisation kDetectorNormalisation = {{0.485f, 0.456f, 0.406f}, {0.229f, 0.224f, 0.225f}};
const Normalisation kRecogniserNormalisation = {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}};

int RoundUp32(int v) {
    return (v + 31) / 32 * 32;
}

bool ReadKeys(const std::wstring& path, std::vector<std::string>& keys) {
    KernelHandle file = OpenFileHandle(path.c_str(), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (!file) return false;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof(buffer), &read, nullptr) && read > 0)
        bytes.append(buffer, read);
    keys.clear();
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string key = bytes.substr(start, end - start);
        if (!key.empty() && key.back() == '\r') key.pop_back();
        keys.push_back(key);
        start = end + 1;
    }
    return !keys.empty();
}

// Runs job(0) .. job(count - 1) on up to `threads` threads, each taking the next index; stops
// at the first job that fails and passes its message on. False when one failed.
bool SideBySide(size_t count, int threads, const std::function<bool(size_t, std::string&)>& job,
                std::string& error) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorLock;
    auto work = [&]() noexcept {
        std::string message;
        try {
            for (size_t i = next++; i < count && !failed; i = next++)
                if (!job(i, message)) {
                    if (message.empty()) message = "a step failed";
                    break;
                }
        } catch (const std::bad_alloc&) {
            message = "out of memory";
        }
        if (message.empty()) return;
        failed = true;
        std::lock_guard<std::mutex> lock(errorLock);
        if (error.empty()) error = message;
    };
    const size_t helpers = count > 1 ? std::min(count, static_cast<size_t>(std::max(1, threads))) - 1 : 0;
    std::vector<std::thread> pool;
    try {
        for (size_t i = 0; i < helpers; ++i)
            pool.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer threads than asked: the jobs are done all the same.
    }
    work();
    for (std::thread& t : pool)
        t.join();
    return !failed;
}

// Runs the detector on the picture (enlarged when small, in tiles when big) and returns the
// probability map at detection scale.
bool DetectionMap(CModel& detector, const Picture& picture, double scale, const PipelineSettings& settings,
                  ProbabilityMap& whole, std::string& error) {
    Picture enlarged;
    int width = picture.width, height = picture.height;
    if (scale != 1.0) {
        width = std::max(1, static_cast<int>(std::lround(picture.width * scale)));
        height = std::max(1, static_cast<int>(std::lround(picture.height * scale)));
        enlarged = Resample(picture, {0, 0, picture.width, picture.height}, width, height);
    }
    const Picture& source = scale != 1.0 ? enlarged : picture;
    uint8_t background[3];
    EdgeColour(source, {0, 0, source.width, source.height}, background);
    whole = ProbabilityMap(width, height);
    // Tiles own disjoint parts of the map, so they are detected side by side: the runtime's own
    // threads gain little on one run.
    const std::vector<Tile> tiles = PlanTiles(width, height, settings.tileSize, settings.tileOverlap);
    auto detectTile = [&](size_t i, std::string& message) {
        const Tile& tile = tiles[i];
        int w = tile.area.Width(), h = tile.area.Height();
        int tw = RoundUp32(w), th = RoundUp32(h);
        Picture content = Resample(source, tile.area, w, h);
        std::vector<float> input(size_t(3) * tw * th, 0.f);
        ToTensor(content, tw, th, background, kDetectorNormalisation, input.data());
        Tensor output;
        if (!detector.Run(input, {1, 3, th, tw}, output, message)) return false;
        if (output.shape.size() != 4 || output.shape[2] != th || output.shape[3] != tw) {
            message = "the detector returned a map of another size";
            return false;
        }
        ProbabilityMap tileMap(w, h);
        for (int y = 0; y < h; ++y)
            std::copy_n(&output.values[size_t(y) * tw], w, &tileMap.p[size_t(y) * w]);
        PasteTile(whole, tileMap, tile);
        return true;
    };
    return SideBySide(tiles.size(), settings.lineThreads, detectTile, error);
}

// Line boxes in picture pixels.
std::vector<Box> ToPicture(const std::vector<Box>& boxes, double scale, int width, int height) {
    std::vector<Box> out;
    for (const Box& b : boxes) {
        Box p = Clamped(
            {static_cast<int>(std::floor(b.left / scale)), static_cast<int>(std::floor(b.top / scale)),
             static_cast<int>(std::ceil(b.right / scale)), static_cast<int>(std::ceil(b.bottom / scale))},
            width, height);
        if (!p.Empty()) out.push_back(p);
    }
    return out;
}

// Recognises `box` of `picture` and cleans the characters up with its ink; false only when the
// model run fails.
bool ReadCharacters(Models& models, const Picture& picture, const Box& box, const InkProfile& ink,
                    const PipelineSettings& settings, std::vector<Character>& characters,
                    std::string& error) {
    characters.clear();
    int width = static_cast<int>(std::lround(box.Width() * double(kRecogniserHeight) / box.Height()));
    width = std::clamp(width, 16, kMaxRecogniserWidth);
    Picture crop = Resample(picture, box, width, kRecogniserHeight);
    std::vector<float> input(size_t(3) * width * kRecogniserHeight);
    uint8_t none[3] = {0, 0, 0};
    ToTensor(crop, width, kRecogniserHeight, none, kRecogniserNormalisation, input.data());
    Tensor output;
    if (!models.recogniser->Run(input, {1, 3, kRecogniserHeight, width}, output, error)) return false;
    if (output.shape.size() != 3 || output.shape[2] != static_cast<int64_t>(models.keys.size()) + 2) {
        error = "the recogniser's classes do not match the key list";
        return false;
    }
    int steps = static_cast<int>(output.shape[1]);
    if (steps <= 0) return true;
    std::vector<CtcGlyph> glyphs = DecodeCtc(output.values.data(), steps, static_cast<int>(output.shape[2]));
    characters = CharactersOf(glyphs, models.keys, double(box.Width()) / steps, 0);
    DropStrays(characters, ink, settings.text);
    RestoreClosingBrackets(characters, ink);
    RestoreDots(characters, ink);
    RestoreSpaces(characters, ink, settings.text);
    MendZeros(characters);
    NarrowBrackets(characters);
    return true;
}

// `box` of `picture` cut out, with `patches` (in the cut's pixels) painted in its background colour.
Picture Patched(const Picture& picture, const Box& box, const std::vector<Box>& patches) {
    uint8_t background[3];
    EdgeColour(picture, box, background);
    Picture cut(box.Width(), box.Height());
    for (int y = 0; y < cut.height; ++y)
        std::copy_n(picture.At(box.left, box.top + y), size_t(cut.width) * 3, cut.At(0, y));
    for (const Box& patch : patches) {
        const Box p = Clamped(patch, cut.width, cut.height);
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x)
                std::copy_n(background, 3, cut.At(x, y));
    }
    return cut;
}

// Reads one line box; false only when the model run fails. An unreadable line leaves `line` empty.
bool ReadLine(Models& models, const Picture& picture, const Box& box, const PipelineSettings& settings,
              TextLine& line, std::string& error) {
    line = {};
    if (box.Width() < 4 || box.Height() < 4) return true;
    Box inkBox;
    const InkProfile ink = InkOf(picture, box, inkBox);
    std::vector<Character> characters;
    if (!ReadCharacters(models, picture, box, ink, settings, characters, error)) return false;
    // Underlined access keys are read again without their underlines.
    const std::vector<Box> underlines = AccessKeyUnderlines(characters, ink);
    if (!underlines.empty()) {
        const Picture cleaned = Patched(picture, box, underlines);
        const Box whole{0, 0, cleaned.width, cleaned.height};
        Box unused;
        std::vector<Character> again;
        if (!ReadCharacters(models, cleaned, whole, InkOf(cleaned, whole, unused), settings, again, error))
            return false;
        if (TakeRereading(characters, again)) characters = std::move(again);
    }
    float confidence = MeanConfidence(characters);
    std::string text = JoinCharacters(characters);
    if (text.empty() || confidence < settings.minConfidence) return true;
    line.box = {inkBox.left, inkBox.top, inkBox.right, inkBox.bottom};
    line.confidence = std::clamp(static_cast<int>(std::lround(confidence * 100)), 0, 100);
    line.text = text;
    return true;
}

// Reads every box, `settings.lineThreads` at once; the lines come back in the boxes' order,
// unreadable ones left out. False when a model run fails.
bool ReadLines(Models& models, const Picture& picture, const std::vector<Box>& boxes,
               const PipelineSettings& settings, std::vector<TextLine>& read, std::string& error) {
    std::vector<TextLine> lines(boxes.size());
    auto readLine = [&](size_t i, std::string& message) {
        return ReadLine(models, picture, boxes[i], settings, lines[i], message);
    };
    if (!SideBySide(boxes.size(), settings.lineThreads, readLine, error)) return false;
    for (TextLine& line : lines)
        if (!line.text.empty()) read.push_back(std::move(line));
    return true;
}

} // namespace

bool LoadModels(const std::wstring& folder, const SessionSettings& settings, Models& models,
                std::string& error) {
    models.Clear();
    models.runtime = CRuntime::Load(JoinPath(folder, kRuntimeFile), error);
    if (!models.runtime) return false;
    // One line is too small a run to share between threads; lines are read side by side instead
    // (ReadLines), each run on one thread.
    SessionSettings single = settings;
    single.intraOpThreads = 1;
    try {
        // One model after the other: building both sessions at once took twice as long as in turn.
        models.detector = models.runtime->OpenModel(JoinPath(folder, kDetectorFile), settings, error);
        if (models.detector)
            models.recogniser = models.runtime->OpenModel(JoinPath(folder, kRecogniserFile), single, error);
        if (models.detector && models.recogniser && !ReadKeys(JoinPath(folder, kKeysFile), models.keys))
            error = "cannot read the key list";
    } catch (const std::bad_alloc&) {
        // Half-loaded models must not be taken for loaded ones by the next job.
        error = "out of memory";
        models.keys.clear();
    }
    if (!models.detector || !models.recogniser || models.keys.empty()) {
        models.Clear();
        return false;
    }
    return true;
}

double DetectionScale(int width, int height, int shortSide) {
    int shortest = std::min(width, height);
    if (shortest <= 0 || shortest >= shortSide) return 1.0;
    return std::min(4.0, double(shortSide) / shortest);
}

InkProfile InkOf(const Picture& picture, const Box& box, Box& inkBox) {
    uint8_t background[3];
    EdgeColour(picture, box, background);
    auto difference = [&](int x, int y) {
        const uint8_t* p = picture.At(x, y);
        return std::max(
            {std::abs(p[0] - background[0]), std::abs(p[1] - background[1]), std::abs(p[2] - background[2])});
    };
    int strongest = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            strongest = std::max(strongest, difference(x, y));
    // Anti-aliased edges count as ink, so gaps are measured between the glyphs' visible bounds.
    int threshold = std::max(32, strongest * 35 / 100);
    // Rows inked across most of the box are rules (a frame drawn over the text, an underline of a
    // table), not text: they would close every gap between words.
    std::vector<uint8_t> rule(box.Height(), 0);
    for (int y = box.top; y < box.bottom; ++y) {
        int inked = 0;
        for (int x = box.left; x < box.right; ++x)
            inked += difference(x, y) >= threshold;
        rule[y - box.top] = inked * 10 > box.Width() * 6;
    }
    InkProfile ink;
    ink.columns.assign(box.Width(), 0);
    ink.tops.assign(box.Width(), 0);
    ink.bottoms.assign(box.Width(), 0);
    ink.rows = box.Height();
    ink.pixels.assign(size_t(box.Width()) * box.Height(), 0);
    int top = box.bottom, bottom = box.top, left = box.right, right = box.left;
    for (int y = box.top; y < box.bottom; ++y) {
        if (rule[y - box.top]) continue;
        for (int x = box.left; x < box.right; ++x)
            if (difference(x, y) >= threshold) {
                const int column = x - box.left;
                if (!ink.columns[column]) ink.tops[column] = y - box.top;
                ink.columns[column] = 1;
                ink.bottoms[column] = y - box.top + 1;
                ink.pixels[size_t(y - box.top) * box.Width() + column] = 1;
                top = std::min(top, y), bottom = std::max(bottom, y + 1);
                left = std::min(left, x), right = std::max(right, x + 1);
            }
    }
    ink.inkHeight = std::max(0, bottom - top);
    inkBox = right > left ? Box{left, top, right, bottom} : box;
    return ink;
}

bool RecognisePicture(Models& models, const Picture& picture, const PipelineSettings& settings,
                      std::vector<TextLine>& lines, PipelineTimes& times, std::string& error) {
    lines.clear();
    ULONGLONG start = GetTickCount64();
    double scale = DetectionScale(picture.width, picture.height, settings.detectShortSide);
    ProbabilityMap map;
    if (!DetectionMap(*models.detector, picture, scale, settings, map, error)) return false;
    std::vector<Box> boxes = ToPicture(TextBoxes(map, settings.detect), scale, picture.width, picture.height);
    map = ProbabilityMap();
    ULONGLONG detected = GetTickCount64();
    times.detectMs = static_cast<unsigned>(detected - start);
    times.boxes = boxes.size();
    std::vector<TextLine> read;
    if (!ReadLines(models, picture, boxes, settings, read, error)) return false;
    times.readMs = static_cast<unsigned>(GetTickCount64() - detected);
    std::vector<Box> readBoxes;
    for (const TextLine& line : read)
        readBoxes.push_back(line.box);
    for (int i : ReadingOrder(readBoxes))
        lines.push_back(read[i]);
    return true;
}

} // namespace textsight
