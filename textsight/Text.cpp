// CTC decoding and the clean-up of a recognised line.
#include "Text.h"

#include <algorithm>
#include <cmath>

namespace textsight {
namespace {

// What icons and bullets come out as.
const char32_t kStrayCharacters[] = {U'口', U'●', U'·', U'•', U'■',  U'□', U'○',
                                     U'◆',  U'◇', U'▪', U'◎', U'〇', U'☆', U'★'};

bool IsStray(const std::string& text) {
    char32_t c = FirstCodePoint(text);
    return std::find(std::begin(kStrayCharacters), std::end(kStrayCharacters), c) !=
           std::end(kStrayCharacters);
}

bool IsClosingBracket(const std::string& text) {
    return text == ")" || text == "\xEF\xBC\x89";
}

bool IsSpace(const Character& c) {
    return c.text == " ";
}

// The neighbour of `i` that is not a space, in `direction`, or -1.
int Neighbour(const std::vector<Character>& line, int i, int direction) {
    for (int j = i + direction; j >= 0 && j < static_cast<int>(line.size()); j += direction)
        if (!IsSpace(line[j])) return j;
    return -1;
}

} // namespace

std::vector<CtcGlyph> DecodeCtc(const float* scores, int steps, int classes) {
    std::vector<CtcGlyph> glyphs;
    int previous = 0;
    for (int t = 0; t < steps; ++t) {
        const float* row = scores + size_t(t) * classes;
        int best = static_cast<int>(std::max_element(row, row + classes) - row);
        if (best != 0) {
            if (best == previous && !glyphs.empty()) {
                glyphs.back().lastStep = t;
                glyphs.back().confidence = std::max(glyphs.back().confidence, row[best]);
            } else {
                glyphs.push_back({best, row[best], t, t});
            }
        }
        previous = best;
    }
    return glyphs;
}

std::vector<Character> CharactersOf(const std::vector<CtcGlyph>& glyphs, const std::vector<std::string>& keys,
                                    double stepWidth, int origin) {
    std::vector<Character> line;
    for (const CtcGlyph& g : glyphs) {
        int index = g.cls - 1;
        if (index < 0 || index > static_cast<int>(keys.size())) continue;
        int centre = origin + static_cast<int>(std::lround((g.firstStep + g.lastStep + 1) * stepWidth / 2));
        line.push_back(
            {index == static_cast<int>(keys.size()) ? std::string(" ") : keys[index], g.confidence, centre});
    }
    return line;
}

int WidestGap(const InkProfile& ink, int fromColumn, int toColumn) {
    int widest = 0, run = 0;
    int last = std::min(toColumn, static_cast<int>(ink.columns.size()));
    for (int x = std::max(fromColumn, 0); x < last; ++x) {
        run = ink.columns[x] ? 0 : run + 1;
        widest = std::max(widest, run);
    }
    return widest;
}

void DropStrays(std::vector<Character>& line, const InkProfile& ink, const TextSettings& settings) {
    bool onlyStrays = std::all_of(line.begin(), line.end(),
                                  [](const Character& c) { return IsSpace(c) || IsStray(c.text); });
    if (onlyStrays) {
        line.clear();
        return;
    }
    double height = std::max(1, ink.inkHeight);
    auto apart = [&](int i, int j, float share) {
        int a = std::min(line[i].centre, line[j].centre), b = std::max(line[i].centre, line[j].centre);
        return WidestGap(ink, a, b) >= share * height;
    };
    // From the front: bullets and icons, and an icon read as a digit.
    for (;;) {
        int first = Neighbour(line, -1, 1), next = first < 0 ? -1 : Neighbour(line, first, 1);
        if (next < 0) break;
        const Character& c = line[first];
        bool icon = IsStray(c.text) && apart(first, next, settings.strayGap);
        bool iconDigit = (c.text == "0" || c.text == "o" || c.text == "O") && c.confidence < 0.8f &&
                         apart(first, next, settings.iconDigitGap);
        if (!icon && !iconDigit) break;
        line.erase(line.begin(), line.begin() + next);
    }
    for (;;) {
        int last = Neighbour(line, static_cast<int>(line.size()), -1),
            before = last < 0 ? -1 : Neighbour(line, last, -1);
        if (before < 0 || !IsStray(line[last].text) || !apart(before, last, settings.strayGap)) break;
        line.erase(line.begin() + before + 1, line.end());
    }
}

void RestoreSpaces(std::vector<Character>& line, const InkProfile& ink, const TextSettings& settings) {
    double height = std::max(1, ink.inkHeight);
    auto gap = [&](const Character& a, const Character& b) {
        return WidestGap(ink, a.centre, b.centre) / height;
    };
    for (size_t i = 1; i + 1 < line.size(); ++i) {
        bool latinAround = IsLatinWordCharacter(FirstCodePoint(line[i - 1].text)) &&
                           IsLatinWordCharacter(FirstCodePoint(line[i + 1].text));
        if (IsSpace(line[i]) && latinAround && gap(line[i - 1], line[i + 1]) < settings.falseSpaceGap)
            line.erase(line.begin() + i--);
    }
    // The usual gap between neighbouring Latin characters of this line and face.
    std::vector<double> latinGaps;
    for (size_t i = 1; i < line.size(); ++i)
        if (IsLatinWordCharacter(FirstCodePoint(line[i - 1].text)) &&
            IsLatinWordCharacter(FirstCodePoint(line[i].text)))
            latinGaps.push_back(gap(line[i - 1], line[i]));
    double usual = 0;
    if (!latinGaps.empty()) {
        std::nth_element(latinGaps.begin(), latinGaps.begin() + latinGaps.size() / 2, latinGaps.end());
        usual = latinGaps[latinGaps.size() / 2];
    }
    double latinSpace = std::max<double>(settings.latinSpaceGap, settings.latinSpaceRatio * usual);
    for (size_t i = 1; i < line.size(); ++i) {
        char32_t a = FirstCodePoint(line[i - 1].text), b = FirstCodePoint(line[i].text);
        bool mixed =
            (IsIdeograph(a) && IsLatinWordCharacter(b)) || (IsLatinWordCharacter(a) && IsIdeograph(b));
        auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
        bool latin = IsLatinWordCharacter(a) && IsLatinWordCharacter(b) && digit(a) != digit(b);
        const double between = gap(line[i - 1], line[i]);
        // Menu items: "文件(F)" then "编辑(E)", a wide gap after the bracket that ends an item.
        const bool item = IsClosingBracket(line[i - 1].text) && !IsSpace(line[i]);
        const bool wide = item && between >= settings.wideGap;
        if (!wide && !mixed && !latin) continue;
        if (!wide && between < (mixed ? settings.spaceGap : latinSpace)) continue;
        int centre = (line[i - 1].centre + line[i].centre) / 2;
        line.insert(line.begin() + i,
                    Character{" ", std::min(line[i - 1].confidence, line[i].confidence), centre});
        ++i;
    }
}

void NarrowBrackets(std::vector<Character>& line) {
    static const std::string kWideOpen = "\xEF\xBC\x88", kWideClose = "\xEF\xBC\x89";
    auto opens = [](const std::string& t) { return t == "(" || t == kWideOpen; };
    auto closes = [](const std::string& t) { return t == ")" || t == kWideClose; };
    for (size_t open = 0; open < line.size(); ++open) {
        if (!opens(line[open].text)) continue;
        size_t close = open + 1;
        bool ascii = true, content = false;
        for (; close < line.size() && !opens(line[close].text) && !closes(line[close].text); ++close) {
            ascii = ascii && FirstCodePoint(line[close].text) < 0x80;
            content = content || !IsSpace(line[close]);
        }
        if (close == line.size() || !closes(line[close].text)) continue;
        if (ascii && content) {
            line[open].text = "(";
            line[close].text = ")";
        }
        open = close;
    }
}

std::string JoinCharacters(const std::vector<Character>& line) {
    std::string text;
    for (const Character& c : line) {
        if (IsSpace(c) && (text.empty() || text.back() == ' ')) continue;
        text += c.text;
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

float MeanConfidence(const std::vector<Character>& line) {
    double sum = 0;
    int n = 0;
    for (const Character& c : line)
        if (!IsSpace(c)) sum += c.confidence, ++n;
    return n ? static_cast<float>(sum / n) : 0.f;
}

bool IsIdeograph(char32_t c) {
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsLatinWordCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

char32_t FirstCodePoint(const std::string& utf8) {
    if (utf8.empty()) return 0;
    auto b = [&](size_t i) { return i < utf8.size() ? static_cast<unsigned char>(utf8[i]) : 0u; };
    unsigned c = b(0);
    if (c < 0x80) return c;
    if (c < 0xE0) return ((c & 0x1F) << 6) | (b(1) & 0x3F);
    if (c < 0xF0) return ((c & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    return ((c & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
}

} // namespace textsight
