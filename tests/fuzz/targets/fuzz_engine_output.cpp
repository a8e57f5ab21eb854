// What the recognition library makes of the models' outputs, on arbitrary values: the detector's
// probability map into line boxes and their reading order, the recogniser's scores into text.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/fuzz/host/WideInput.h"
#include "textsight/Detect.h"
#include "textsight/Order.h"
#include "textsight/Text.h"

using namespace textsight;

namespace {

// Maps a byte onto the range 0 to 1: 0 gives 0, 255 gives 1 and 128 gives about 0.502.
float Unit(uint8_t b) {
    return b / 255.f;
}

void Detection(const uint8_t* data, size_t size) {
    if (size < 3) return;
    // Both sides fall between 1 and 48, so the map is never empty and stays small. For example,
    // data[0] = 100 gives a width of 1 + 100 % 48 = 5.
    const int width = 1 + data[0] % 48, height = 1 + data[1] % 48;
    ProbabilityMap map(width, height);
    // The bytes after the two size bytes repeat in a cycle. XOR with the index's low byte keeps a
    // short input from giving a flat map. Because size is at least 3, size - 2 is at least 1 and
    // the modulo never divides by zero.
    for (size_t i = 0; i < map.p.size(); ++i)
        map.p[i] = Unit(data[2 + i % (size - 2)] ^ uint8_t(i));
    const std::vector<Box> boxes = TextBoxes(map, DetectSettings{});
    for (const Box& b : boxes)
        FUZZ_CHECK(b.left >= 0 && b.top >= 0 && b.right <= width && b.bottom <= height);
    // ReadingOrder must return each box index exactly once. After sorting, entry i must therefore
    // equal i for every i from 0 to the box count minus 1.
    std::vector<int> order = ReadingOrder(boxes);
    std::sort(order.begin(), order.end());
    for (size_t i = 0; i < order.size(); ++i)
        FUZZ_CHECK(order[i] == int(i));
    // Each tile planned for a picture 40 times the map's size must cover a non-empty area.
    for (const Tile& tile : PlanTiles(width * 40, height * 40, 1024, 64))
        FUZZ_CHECK(tile.area.Width() > 0 && tile.area.Height() > 0);
}

void Recognition(const uint8_t* data, size_t size) {
    if (size < 3) return;
    // Classes range over 2 to 7 and steps over 1 to 40, so there are at most 280 scores.
    const int classes = 2 + data[0] % 6, steps = 1 + data[1] % 40;
    std::vector<float> scores(size_t(classes) * steps);
    for (size_t i = 0; i < scores.size(); ++i)
        scores[i] = Unit(data[2 + i % (size - 2)]);
    const std::vector<CtcGlyph> glyphs = DecodeCtc(scores.data(), steps, classes);
    // No glyph may carry class 0, each class must be below the class count, and a glyph's steps
    // must not run backwards.
    for (const CtcGlyph& g : glyphs)
        FUZZ_CHECK(g.cls > 0 && g.cls < classes && g.firstStep <= g.lastStep);
    const std::vector<std::string> keys = {"a", "中", "1", "口"}; // classes past them read as a space
    std::vector<Character> line = CharactersOf(glyphs, keys, 8.0, 0);
    InkProfile ink;
    // There are eight ink columns per step. Bit 0 of a byte gives the ink, bits 1 to 3 give a top
    // from 0 to 7, and the bottom lies 1 to 8 below the top, so bottom is always greater than top.
    ink.columns.resize(size_t(steps) * 8);
    for (size_t i = 0; i < ink.columns.size(); ++i) {
        const uint8_t b = data[i % size];
        ink.columns[i] = b & 1;
        ink.tops.push_back((b >> 1) % 8);
        ink.bottoms.push_back(ink.tops.back() + 1 + (b >> 4) % 8);
    }
    // The ink height ranges over 0 to 19 and the row count over 1 to 12, so pixels are never sized
    // by zero rows.
    ink.inkHeight = data[size - 1] % 20;
    ink.rows = 1 + data[0] % 12;
    // Fills rows times columns pixel bits, each taken from a byte shifted by i % 7.
    for (size_t i = 0; i < ink.columns.size() * ink.rows; ++i)
        ink.pixels.push_back((data[i % size] >> (i % 7)) & 1);
    DropStrays(line, ink, TextSettings{});
    // Restoring dots adds dots only: every other character stays, in its order.
    auto others = [](const std::vector<Character>& l) {
        std::string kept;
        for (const Character& c : l)
            if (c.text != ".") kept += c.text + "|";
        return kept;
    };
    const std::string before = others(line);
    RestoreDots(line, ink);
    FUZZ_CHECK(others(line) == before);
    // RestoreClosingBrackets may add characters but must never remove any.
    const size_t count = line.size();
    RestoreClosingBrackets(line, ink);
    FUZZ_CHECK(line.size() >= count);
    RestoreSpaces(line, ink, TextSettings{});
    MendZeros(line);
    // Every underline box must be non-empty and lie within the profile's columns and rows.
    for (const Box& b : AccessKeyUnderlines(line, ink))
        FUZZ_CHECK(b.left >= 0 && b.top >= 0 && b.right <= int(ink.columns.size()) && b.bottom <= ink.rows &&
                   !b.Empty());
    // Passes the same line as both arguments.
    TakeRereading(line, line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first half feeds detection and the rest feeds recognition, and an odd size gives the
    // extra byte to recognition. Each side needs 3 bytes, so with 5 bytes only recognition runs.
    const size_t half = size / 2;
    Detection(data, half);
    Recognition(data + half, size - half);
    return 0;
}
