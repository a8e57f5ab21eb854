// CTC decoding and the clean-up of a recognised line.
#include "Text.h"

#include <algorithm>
#include <climits>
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

bool IsOpeningBracket(const std::string& text) {
    return text == "(" || text == "\xEF\xBC\x88";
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

bool IsAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

bool IsDot(const Character& c) {
    return c.text == ".";
}

// A lone run of inked columns, [begin, end).
struct Speck {
    int begin, end;
    int Centre() const { return (begin + end) / 2; }
};

// The upper median; `values` must not be empty.
template <typename T> T Median(std::vector<T> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

struct Dots {
    std::vector<Speck> specks;
};

// The dots of a line: runs of inked columns about square, at most a third of the text's body
// high, with their top below the body's middle. The body is the rows most columns ink (their median
// top and bottom), so an icon beside the text does not count.
Dots DotsOf(const InkProfile& ink) {
    Dots dots;
    const int width = static_cast<int>(ink.columns.size());
    if (ink.tops.size() != ink.columns.size() || ink.bottoms.size() != ink.columns.size()) return dots;
    std::vector<int> tops, bottoms;
    for (int x = 0; x < width; ++x)
        if (ink.columns[x]) tops.push_back(ink.tops[x]), bottoms.push_back(ink.bottoms[x]);
    if (tops.empty()) return dots;
    const int bodyTop = Median(tops), bodyBottom = Median(bottoms);
    const int most = std::max(2, (bodyBottom - bodyTop) / 3);
    for (int x = 0; x < width;) {
        if (!ink.columns[x]) {
            ++x;
            continue;
        }
        int begin = x, top = INT_MAX, bottom = INT_MIN;
        for (; x < width && ink.columns[x]; ++x)
            top = std::min(top, ink.tops[x]), bottom = std::max(bottom, ink.bottoms[x]);
        const int w = x - begin, h = bottom - top;
        if (w <= most && h > 0 && h <= most && h <= w + 1 && 2 * top >= bodyTop + bodyBottom)
            dots.specks.push_back({begin, x});
    }
    return dots;
}

// The widest run of columns in [fromColumn, toColumn) that are inked, or blank, as `inked` says.
int WidestRun(const InkProfile& ink, int fromColumn, int toColumn, bool inked) {
    int widest = 0, run = 0;
    int last = std::min(toColumn, static_cast<int>(ink.columns.size()));
    for (int x = std::max(fromColumn, 0); x < last; ++x) {
        run = (ink.columns[x] != 0) == inked ? run + 1 : 0;
        widest = std::max(widest, run);
    }
    return widest;
}

int WidestInk(const InkProfile& ink, int fromColumn, int toColumn) {
    return WidestRun(ink, fromColumn, toColumn, true);
}

} // namespace

std::vector<CtcGlyph> DecodeCtc(const float* scores, int steps, int classes) {
    std::vector<CtcGlyph> glyphs;
    int previous = 0;
    float space = 0; // since the last character's last step
    for (int t = 0; t < steps; ++t) {
        const float* row = scores + size_t(t) * classes;
        int best = static_cast<int>(std::max_element(row, row + classes) - row);
        space = std::max(space, row[classes - 1]);
        if (best != 0) {
            if (best == previous && !glyphs.empty()) {
                glyphs.back().lastStep = t;
                glyphs.back().confidence = std::max(glyphs.back().confidence, row[best]);
            } else {
                glyphs.push_back({best, row[best], t, t, space});
            }
            space = row[classes - 1];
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
        line.push_back({index == static_cast<int>(keys.size()) ? std::string(" ") : keys[index], g.confidence,
                        centre, g.spaceBefore});
    }
    return line;
}

int WidestGap(const InkProfile& ink, int fromColumn, int toColumn) {
    return WidestRun(ink, fromColumn, toColumn, false);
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
    const double usual = latinGaps.empty() ? 0 : Median(latinGaps);
    double latinSpace = std::max<double>(settings.latinSpaceGap, settings.latinSpaceRatio * usual);
    const bool withIdeographs = std::any_of(
        line.begin(), line.end(), [](const Character& c) { return IsIdeograph(FirstCodePoint(c.text)); });
    // Where the line also has Chinese next to Latin with no space, a space needs a gap clearly wider
    // than theirs: some faces leave much room round a "1" or beside a "月".
    auto mixedPair = [](char32_t a, char32_t b) {
        return (IsIdeograph(a) && IsLatinWordCharacter(b)) || (IsLatinWordCharacter(a) && IsIdeograph(b));
    };
    std::vector<double> unspaced;
    for (size_t i = 1; i < line.size(); ++i) {
        if (!mixedPair(FirstCodePoint(line[i - 1].text), FirstCodePoint(line[i].text))) continue;
        const double between = gap(line[i - 1], line[i]);
        if (between < settings.spaceGap) unspaced.push_back(between);
    }
    const double mixedSpace =
        unspaced.size() < 2
            ? settings.spaceGap
            : std::max<double>(settings.spaceGap, settings.mixedSpaceRatio * Median(unspaced));
    for (size_t i = 1; i < line.size(); ++i) {
        char32_t a = FirstCodePoint(line[i - 1].text), b = FirstCodePoint(line[i].text);
        const bool mixed = mixedPair(a, b);
        bool latin = IsLatinWordCharacter(a) && IsLatinWordCharacter(b) && IsDigit(a) != IsDigit(b);
        const double between = gap(line[i - 1], line[i]);
        // Menu items: "文件(F)" then "编辑(E)", a wide gap after the bracket that ends an item; before
        // a Latin word ("(T) F5") a space's gap.
        const bool item = IsClosingBracket(line[i - 1].text) && !IsSpace(line[i]);
        const bool wide =
            item && between >= (IsLatinWordCharacter(b) ? settings.latinSpaceGap : settings.wideGap);
        // Between two Latin words the model often scores the space high and still drops it.
        const bool weighed = withIdeographs && IsLatinWordCharacter(a) && IsLatinWordCharacter(b) &&
                             line[i].spaceBefore >= settings.weighedSpace &&
                             between >= settings.falseSpaceGap;
        if (!wide && !weighed && !mixed && !latin) continue;
        if (!wide && !weighed && between < (mixed ? mixedSpace : latinSpace)) continue;
        int centre = (line[i - 1].centre + line[i].centre) / 2;
        line.insert(line.begin() + i,
                    Character{" ", std::min(line[i - 1].confidence, line[i].confidence), centre});
        ++i;
    }
}

void RestoreDots(std::vector<Character>& line, const InkProfile& ink) {
    const Dots dots = DotsOf(ink);
    if (dots.specks.empty()) return;
    const double height = std::max(1, ink.inkHeight);
    auto latin = [&](int i) { return IsLatinWordCharacter(FirstCodePoint(line[i].text)); };
    auto digit = [&](int i) { return IsDigit(FirstCodePoint(line[i].text)); };
    // Close to a character: between the speck and the character's centre no gap wider than half the
    // text, and no ink wider than half a character (an icon between them).
    auto near = [&](const Speck& s, const Character& c) {
        const int from = c.centre >= s.end ? s.end : c.centre, to = c.centre >= s.end ? c.centre : s.begin;
        return WidestGap(ink, from, to) <= height / 2 && WidestInk(ink, from, to) <= height / 2 + 1;
    };
    // Each stretch between two characters that are neither dots nor spaces (or an end of the line).
    for (int p = -1; p < static_cast<int>(line.size());) {
        int q = p + 1, read = 0;
        bool space = false;
        for (; q < static_cast<int>(line.size()) && (IsDot(line[q]) || IsSpace(line[q])); ++q)
            read += IsDot(line[q]), space = space || IsSpace(line[q]);
        const bool first = p < 0, last = q == static_cast<int>(line.size());
        const int lo = first ? INT_MIN : line[p].centre, hi = last ? INT_MAX : line[q].centre;
        std::vector<Speck> seen;
        for (const Speck& s : dots.specks)
            if (s.begin > lo && s.end <= hi) seen.push_back(s);
        std::vector<Speck> found;
        if (read > 0 && seen.size() > size_t(read) && seen.size() <= size_t(read) + 2) {
            found = seen; // an ellipsis read short
        } else if (read == 0 && !space && !seen.empty()) {
            // Between letters, or after a word, a speck is as likely a broken-off part of a thin
            // serif letter ("t"): only between digits and before a word is it taken for a dot.
            const Speck& s = seen.back();
            const bool between = !first && !last && seen.size() == 1 && digit(p) && digit(q) &&
                                 near(s, line[p]) && near(s, line[q]);
            const bool path = !last && (line[q].text == "/" || line[q].text == "\\");
            const bool before = first && !last && (latin(q) || path) && near(s, line[q]);
            if (between) found = {s};
            if (before) {
                // ".chm", "./run", "../drive_c": up to three dots, each close to the next.
                found = {s};
                for (size_t k = seen.size() - 1; k-- > 0 && found.size() < 3;) {
                    const Speck& next = found.front();
                    if (WidestGap(ink, seen[k].end, next.begin) > height / 2 ||
                        WidestInk(ink, seen[k].end, next.begin) > 0)
                        break;
                    found.insert(found.begin(), seen[k]);
                }
            }
        }
        if (!found.empty()) {
            float confidence = 1.f;
            for (int i = std::max(p, 0); i <= q && i < static_cast<int>(line.size()); ++i)
                confidence = std::min(confidence, line[i].confidence);
            std::vector<Character> stretch;
            for (int i = p + 1; i < q; ++i)
                if (IsSpace(line[i])) stretch.push_back(line[i]);
            for (const Speck& s : found)
                stretch.push_back({".", confidence, s.Centre()});
            std::stable_sort(stretch.begin(), stretch.end(),
                             [](const Character& a, const Character& b) { return a.centre < b.centre; });
            line.erase(line.begin() + (p + 1), line.begin() + q);
            line.insert(line.begin() + (p + 1), stretch.begin(), stretch.end());
            q = p + 1 + static_cast<int>(stretch.size());
        }
        p = q;
    }
}

void MendZeros(std::vector<Character>& line) {
    const size_t n = line.size();
    auto code = [&](size_t i) { return FirstCodePoint(line[i].text); };
    for (size_t start = 0; start < n;) {
        size_t end = start;
        bool otherDigit = false;
        for (; end < n && IsLatinWordCharacter(code(end)); ++end)
            otherDigit = otherDigit || (code(end) >= U'1' && code(end) <= U'9');
        // A word that starts with a digit is a number ("0x0a").
        otherDigit = otherDigit || (end > start && IsDigit(code(start)));
        for (size_t i = start + 1; i < end && !otherDigit; ++i) {
            if (line[i].text != "0") continue;
            size_t j = i;
            while (j < end && line[j].text == "0")
                ++j;
            if (IsAsciiLetter(code(i - 1)) && j < end && code(j) >= U'a' && code(j) <= U'z')
                for (size_t k = i; k < j; ++k)
                    line[k].text = "o";
            i = j;
        }
        start = std::max(end, start + 1);
    }
}

void RestoreClosingBrackets(std::vector<Character>& line, const InkProfile& ink) {
    const int width = static_cast<int>(ink.columns.size());
    if (ink.inkHeight <= 0 || ink.tops.size() != ink.columns.size() ||
        ink.bottoms.size() != ink.columns.size())
        return;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        if (!IsOpeningBracket(line[i].text) || IsSpace(line[i + 1]) || IsClosingBracket(line[i + 1].text) ||
            IsOpeningBracket(line[i + 1].text))
            continue;
        const bool dotsOrEnd = i + 2 == line.size() || IsDot(line[i + 2]) || IsSpace(line[i + 2]);
        if (!dotsOrEnd) continue;
        // The first run of ink that starts after the key's centre: a bracket is nearly as tall as
        // the line and narrow.
        int x = std::max(0, line[i + 1].centre);
        while (x < width && ink.columns[x])
            ++x;
        while (x < width && !ink.columns[x])
            ++x;
        const int begin = x;
        int top = INT_MAX, bottom = INT_MIN;
        for (; x < width && ink.columns[x]; ++x)
            top = std::min(top, ink.tops[x]), bottom = std::max(bottom, ink.bottoms[x]);
        if (x == begin || (bottom - top) * 10 < ink.inkHeight * 6 ||
            (x - begin) * 10 > ink.inkHeight * 3 + 10)
            continue;
        const float confidence = std::min(line[i].confidence, line[i + 1].confidence);
        line.insert(line.begin() + static_cast<std::ptrdiff_t>(i + 2),
                    Character{")", confidence, (begin + x) / 2});
    }
}

std::vector<std::pair<size_t, size_t>> AccessKeyBrackets(const std::vector<Character>& line) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t open = 0; open < line.size(); ++open) {
        if (!IsOpeningBracket(line[open].text)) continue;
        size_t close = open + 1;
        // The key may have been read as any character ("(工)" for an underlined T).
        if (close < line.size() && !IsClosingBracket(line[close].text) &&
            !IsOpeningBracket(line[close].text) && !IsSpace(line[close]))
            ++close;
        if (close < line.size() && IsClosingBracket(line[close].text)) pairs.push_back({open, close});
    }
    return pairs;
}

bool TakeRereading(const std::vector<Character>& first, const std::vector<Character>& again) {
    const auto firstPairs = AccessKeyBrackets(first), againPairs = AccessKeyBrackets(again);
    if (firstPairs.empty() || firstPairs.size() != againPairs.size()) return false;
    // The text with each pair's content left out.
    auto outside = [](const std::vector<Character>& line,
                      const std::vector<std::pair<size_t, size_t>>& pairs) {
        std::string text;
        size_t next = 0;
        for (const auto& [open, close] : pairs) {
            for (; next <= open; ++next)
                text += line[next].text;
            text += "|";
            next = close;
        }
        for (; next < line.size(); ++next)
            text += line[next].text;
        return text;
    };
    for (const auto& [open, close] : againPairs) {
        const char32_t key = close == open + 2 ? FirstCodePoint(again[open + 1].text) : 0;
        if (!IsAsciiLetter(key) && !IsDigit(key)) return false;
    }
    return outside(first, firstPairs) == outside(again, againPairs);
}

std::vector<Box> AccessKeyUnderlines(const std::vector<Character>& line, const InkProfile& ink) {
    std::vector<Box> found;
    const int width = static_cast<int>(ink.columns.size());
    if (ink.rows <= 0 || ink.pixels.size() != size_t(ink.rows) * width) return found;
    auto inked = [&](int x, int y) { return ink.pixels[size_t(y) * width + x] != 0; };
    for (const auto& [open, close] : AccessKeyBrackets(line)) {
        // Between the brackets' centres, leaving their own ink at the edges out.
        const int from = std::max(0, line[open].centre + 1), to = std::min(width, line[close].centre);
        if (to - from < 3) continue;
        // The lowest row with one run of ink across at least a third of that width (the brackets' centres
        // are only roughly known) and nothing above it.
        for (int y = ink.rows - 1; y >= 2; --y) {
            int bestBegin = 0, bestLength = 0;
            for (int x = from; x < to;) {
                if (!inked(x, y)) {
                    ++x;
                    continue;
                }
                int begin = x;
                while (x < to && inked(x, y))
                    ++x;
                if (x - begin > bestLength) bestBegin = begin, bestLength = x - begin;
            }
            if (bestLength * 3 < to - from || bestLength < 3) continue;
            bool clearAbove = true, letterAbove = false;
            for (int x = bestBegin; x < bestBegin + bestLength; ++x) {
                clearAbove = clearAbove && !inked(x, y - 1);
                for (int above = 0; above < y - 1; ++above)
                    letterAbove = letterAbove || inked(x, above);
            }
            if (clearAbove && letterAbove) {
                int bottom = y + 1;
                while (bottom < ink.rows && inked(bestBegin + bestLength / 2, bottom))
                    ++bottom;
                found.push_back({bestBegin, y, bestBegin + bestLength, bottom});
            }
            break;
        }
    }
    return found;
}

void NarrowBrackets(std::vector<Character>& line) {
    for (size_t open = 0; open < line.size(); ++open) {
        if (!IsOpeningBracket(line[open].text)) continue;
        size_t close = open + 1;
        bool ascii = true, content = false;
        for (; close < line.size() && !IsOpeningBracket(line[close].text) &&
               !IsClosingBracket(line[close].text);
             ++close) {
            ascii = ascii && FirstCodePoint(line[close].text) < 0x80;
            content = content || !IsSpace(line[close]);
        }
        if (close == line.size() || !IsClosingBracket(line[close].text)) continue;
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
