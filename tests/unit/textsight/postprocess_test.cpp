// The post-processing steps on small made-up inputs: probability map to boxes, tiles, CTC decoding,
// reading order, stray characters, restored spaces and dots.
#include <doctest.h>

#include "Detect.h"
#include "Order.h"
#include "Pipeline.h"
#include "Text.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace textsight;

namespace {

// A map drawn from rows of characters: '#' 0.9, '+' 0.5, '-' 0.2, anything else 0.
ProbabilityMap MapOf(const std::vector<std::string>& rows) {
    // The width comes from the first row and the height from the row count, so every row must be
    // as long as the first and there must be at least one row.
    ProbabilityMap map(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            char c = rows[y][x];
            // With the 0.3 threshold the tests pass to FindComponents, '#' and '+' count as text
            // pixels and '-' stays below it.
            map.At(x, y) = c == '#' ? 0.9f : c == '+' ? 0.5f : c == '-' ? 0.2f : 0.f;
        }
    return map;
}

// Characters from text with one centre per character (ASCII, or the listed CJK strings).
std::vector<Character> Line(const std::vector<std::pair<std::string, int>>& characters,
                            float confidence = 0.95f) {
    // Every character shares one confidence, and spaceBefore keeps its default. Centres are in the
    // same column units as the ink patterns each test pairs the line with.
    std::vector<Character> line;
    for (const auto& [text, centre] : characters)
        line.push_back({text, confidence, centre});
    return line;
}

// `line` with the space score the model gave before character `at`.
std::vector<Character> Weighed(std::vector<Character> line, size_t at, float score) {
    // The line is taken by value, so the caller's vector is untouched. at() throws
    // std::out_of_range if `at` is past the end rather than writing out of bounds.
    line.at(at).spaceBefore = score;
    return line;
}

// Ink columns from a pattern: '#' ink, anything else background.
InkProfile Ink(const std::string& columns, int height) {
    // Only columns and inkHeight are filled; tops, bottoms, rows and pixels keep their defaults.
    // The RestoreDots subcase below uses this to check that nothing is added without per-row ink.
    InkProfile ink;
    for (char c : columns)
        ink.columns.push_back(c == '#');
    ink.inkHeight = height;
    return ink;
}

// Ink drawn as rows of characters, '#' ink: the columns with their inked rows and the text's height.
InkProfile InkDrawn(const std::vector<std::string>& rows) {
    InkProfile ink;
    // All rows must be as wide as the first, since pixels is laid out width by rows.size().
    const size_t width = rows[0].size();
    ink.columns.assign(width, 0);
    ink.tops.assign(width, 0);
    ink.bottoms.assign(width, 0);
    ink.rows = static_cast<int>(rows.size());
    ink.pixels.assign(width * rows.size(), 0);
    int top = static_cast<int>(rows.size()), bottom = 0;
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
        for (size_t x = 0; x < width; ++x) {
            if (rows[y][x] != '#') continue;
            // Rows are scanned top down, so a column's first hit, while columns[x] is still 0, is
            // its topmost inked row. bottoms is one past the last inked row.
            if (!ink.columns[x]) ink.tops[x] = y;
            ink.columns[x] = 1;
            ink.bottoms[x] = y + 1;
            // pixels is row-major: the cell for (x, y) is at y * width + x.
            ink.pixels[y * width + x] = 1;
            top = std::min(top, y), bottom = std::max(bottom, y + 1);
        }
    // The height spans every inked row of any column. For the dot drawings, letters on rows 2-8
    // give top 2, bottom 9 and inkHeight 7.
    ink.inkHeight = std::max(0, bottom - top);
    return ink;
}

// Returns indices into `boxes` in reading order, which the cases compare with index lists.
std::vector<int> Order(const std::vector<Box>& boxes) {
    return ReadingOrder(boxes);
}

} // namespace

// The '#' pixels are (1,1), (2,1), (2,2) and (3,3). Only the last pair touches at a corner, so
// 4-connectivity would split them. Boxes are exclusive on the right and bottom: the '+' block on
// columns 7-8, rows 1-2 gives {7, 1, 9, 3}. The '-' row at 0.2 yields no component.
TEST_CASE("text pixels form 8-connected components scored by their own mean probability") {
    ProbabilityMap map = MapOf({
        "..........",
        ".##....++.",
        "..#....++.",
        "...#......",
        "......----",
    });
    std::vector<Component> found = FindComponents(map, 0.3f);
    // REQUIRE stops the case here if the count is wrong, so the indexed checks below never read
    // past the end. The '#' component is expected first.
    REQUIRE(found.size() == 2);
    CHECK(found[0].box == Box{1, 1, 4, 4}); // the diagonal step still joins
    CHECK(found[0].pixels == 4);
    // Each score is the mean of that component's own pixels only: 0.9 here and 0.5 for the '+'
    // block, with nothing mixed in from neighbours.
    CHECK(found[0].score == doctest::Approx(0.9));
    CHECK(found[1].box == Box{7, 1, 9, 3});
    CHECK(found[1].score == doctest::Approx(0.5));
}

// Under the default DetectSettings, a 4x3 block at 0.9 yields a box, the same block at 0.5 does
// not, a one-row line at 0.9 does not, and 0.2 never forms pixels at all.
TEST_CASE("components become boxes when they score high enough and are not too thin") {
    struct {
        const char* name;
        std::vector<std::string> rows;
        size_t boxes;
    } cases[] = {
        {"a strong component", {"......", ".####.", ".####.", ".####.", "......"}, 1},
        {"a weak component", {"......", ".++++.", ".++++.", ".++++.", "......"}, 0},
        {"a thin line", {"......", ".####.", "......", "......", "......"}, 0},
        {"below the threshold", {"......", ".----.", ".----.", ".----.", "......"}, 0},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        CHECK(TextBoxes(MapOf(c.rows), DetectSettings()).size() == c.boxes);
    }
}

// Worked numbers for the first case: 40 x 4 gives area 160, times ratio 2 is 320, over perimeter
// 88 is 3.6, rounded to 4. The fourth case's 20 x 4 box gives 160 / 48 = 3.3, rounded to 3, hence
// {67, 23, 93, 33}. The first box still reaches 28 at its bottom even though that box starts at
// 26, because their columns do not overlap.
TEST_CASE("boxes grow by area x ratio / perimeter, vertically at most half the gap to their neighbours") {
    struct {
        const char* name;
        std::vector<Box> raw;
        std::vector<Box> grown;
    } cases[] = {
        // 40 x 4: 160 x 2 / 88 = 3.6 → 4 on every side.
        {"a lone line", {{20, 20, 60, 24}}, {{16, 16, 64, 28}}},
        // Clamped to the map (100 x 50).
        {"at the map's corner", {{1, 1, 41, 5}}, {{0, 0, 45, 9}}},
        // Gap of 4 between the lines: each grows 2 towards the other.
        {"two close lines", {{20, 20, 60, 24}, {20, 28, 60, 32}}, {{16, 16, 64, 26}, {16, 26, 64, 36}}},
        // A box beside, not above, does not limit.
        {"a neighbour in other columns",
         {{20, 20, 60, 24}, {70, 26, 90, 30}},
         {{16, 16, 64, 28}, {67, 23, 93, 33}}},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        // The arguments are the raw boxes, the ratio 2.0 and the map's size, 100 x 50, which the
        // corner case is clamped to: {1, 1, 41, 5} grown by 4 would start at -3.
        CHECK(GrowBoxes(c.raw, 2.0f, 100, 50) == c.grown);
    }
}

// All parts here are 10 high with factor 3.0. A gap of 25 (30 to 55) joins, while 40 (30 to 70)
// stays apart. The title and the small print are only 5 apart but differ in height, 30 against 8,
// and stay separate. The out-of-order case shows joining does not depend on input order.
TEST_CASE("parts of one row close together join into a line; distant cells and other rows do not") {
    struct {
        const char* name;
        std::vector<Box> parts;
        std::vector<Box> lines;
    } cases[] = {
        {"two words", {{0, 0, 30, 10}, {55, 1, 70, 11}}, {{0, 0, 70, 11}}},
        {"table cells", {{0, 0, 30, 10}, {70, 0, 100, 10}}, {{0, 0, 30, 10}, {70, 0, 100, 10}}},
        {"lines above each other", {{0, 0, 30, 10}, {0, 14, 30, 24}}, {{0, 0, 30, 10}, {0, 14, 30, 24}}},
        {"a title beside small print",
         {{0, 0, 30, 30}, {35, 10, 60, 18}},
         {{0, 0, 30, 30}, {35, 10, 60, 18}}},
        {"three words out of order", {{80, 0, 100, 10}, {0, 0, 30, 10}, {40, 0, 70, 10}}, {{0, 0, 100, 10}}},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        CHECK(JoinRowParts(c.parts, 3.0f) == c.lines);
    }
}

// PlanTiles takes the picture size, 1024 and an overlap of 64. Every owned edge sits in the middle
// of its overlap: (928 + 992) / 2 = 960, (504 + 576) / 2 = 540, (632 + 736) / 2 = 684 and (1264 +
// 1368) / 2 = 1316. Tile sizes 992, 576 and 736 are all multiples of 32, which is why the overlap
// down is 72 rather than 64.
TEST_CASE("big pictures are cut into overlapping tiles, each owning its half of every overlap") {
    struct {
        int width, height;
        std::vector<Tile> tiles;
    } cases[] = {
        {800, 600, {{{0, 0, 800, 600}, {0, 0, 800, 600}}}},
        // Two tiles each way, 992 x 576, overlapping by 64 across and 72 down.
        {1920,
         1080,
         {{{0, 0, 992, 576}, {0, 0, 960, 540}},
          {{928, 0, 1920, 576}, {960, 0, 1920, 540}},
          {{0, 504, 992, 1080}, {0, 540, 960, 1080}},
          {{928, 504, 1920, 1080}, {960, 540, 1920, 1080}}}},
        // Three tiles of 736 spread evenly: starts 0, 632, 1264.
        {2000,
         500,
         {{{0, 0, 736, 500}, {0, 0, 684, 500}},
          {{632, 0, 1368, 500}, {684, 0, 1316, 500}},
          {{1264, 0, 2000, 500}, {1316, 0, 2000, 500}}}},
    };
    for (auto& c : cases) {
        CAPTURE(c.width);
        std::vector<Tile> tiles = PlanTiles(c.width, c.height, 1024, 64);
        // Stops the case before indexing if the tile count differs.
        REQUIRE(tiles.size() == c.tiles.size());
        for (size_t i = 0; i < tiles.size(); ++i) {
            CAPTURE(i);
            CHECK(tiles[i].area == c.tiles[i].area);
            CHECK(tiles[i].owned == c.tiles[i].owned);
        }
    }
}

// The middle of the overlap 8-16 is 12, so tile 0 owns 0-12 and tile 1 owns 12-24. The faded
// columns are 14-15 of tile 0 and 8-9 of tile 1. Both lie outside their tile's owned part, so one
// unbroken component is expected only if PasteTile takes each tile's owned part.
TEST_CASE("a line across a tile border is one box once the tiles' maps are put together") {
    // 24 x 6 picture, tiles of 16 with an overlap of 8: tile 0 covers 0-16, tile 1 8-24.
    ProbabilityMap truth = MapOf({
        "........................",
        "..####################..",
        "..####################..",
        "..####################..",
        "........................",
        "........................",
    });
    std::vector<Tile> tiles = PlanTiles(24, 6, 16, 8);
    REQUIRE(tiles.size() == 2);
    ProbabilityMap whole(24, 6);
    for (const Tile& tile : tiles) {
        ProbabilityMap part(tile.area.Width(), tile.area.Height());
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x) {
                // Each tile sees the line fade out towards its own edges, as a detector does.
                bool nearEdge =
                    (tile.area.left > 0 && x < 2) || (tile.area.right < 24 && x >= part.width - 2);
                // x is relative to the tile, so reading the truth map needs the tile's offset
                // added back.
                part.At(x, y) = nearEdge ? 0.f : truth.At(tile.area.left + x, tile.area.top + y);
            }
        PasteTile(whole, part, tile);
    }
    std::vector<Component> found = FindComponents(whole, 0.3f);
    REQUIRE(found.size() == 1);
    // The box is the drawn line's full extent, columns 2-21 and rows 1-3, as if the picture had
    // never been cut.
    CHECK(found[0].box == Box{2, 1, 22, 4});
}

TEST_CASE("greedy CTC decoding merges repeats, drops blanks and keeps each character's steps") {
    // Classes: 0 blank, 1 'a', 2 'b', 3 'c'; rows are time steps.
    const float scores[] = {
        0.9f, 0.1f, 0.0f, 0.0f, // blank
        0.1f, 0.8f, 0.1f, 0.0f, // a
        0.0f, 0.6f, 0.4f, 0.0f, // a again: same character
        0.7f, 0.1f, 0.0f, 0.2f, // blank, a space weighed
        0.2f, 0.7f, 0.1f, 0.0f, // a: a new one after the blank
        0.0f, 0.1f, 0.9f, 0.0f, // b
        0.0f, 0.0f, 0.1f, 0.9f, // c
    };
    // Arguments are the score rows, 7 time steps and 4 classes. Steps 1-2 collapse into one 'a'
    // whose confidence is its best step, max(0.8, 0.6) = 0.8. The blank at step 3 separates it
    // from the 'a' at step 4. Class 3 wins step 6 and so becomes a glyph of its own.
    std::vector<CtcGlyph> glyphs = DecodeCtc(scores, 7, 4);
    REQUIRE(glyphs.size() == 4);
    // The space's highest score from the previous character's last step to this one's first.
    const float spaceBefore[] = {0.0f, 0.2f, 0.0f, 0.9f};
    struct {
        int cls;
        float confidence;
        int first, last;
    } expected[] = {{1, 0.8f, 1, 2}, {1, 0.7f, 4, 4}, {2, 0.9f, 5, 5}, {3, 0.9f, 6, 6}};
    for (size_t i = 0; i < glyphs.size(); ++i) {
        CAPTURE(i);
        CHECK(glyphs[i].cls == expected[i].cls);
        CHECK(glyphs[i].confidence == doctest::Approx(expected[i].confidence));
        CHECK(glyphs[i].firstStep == expected[i].first);
        CHECK(glyphs[i].lastStep == expected[i].last);
        CHECK(glyphs[i].spaceBefore == doctest::Approx(spaceBefore[i]));
    }
    // Class 3 is one past the two keys: the model's space. Steps are 8 columns wide.
    std::vector<Character> line = CharactersOf(glyphs, {"x", "y"}, 8.0, 100);
    REQUIRE(line.size() == 4);
    CHECK(line[0].text == "x");
    // Steps 1-2 cover columns 8 to 24 past the offset, whose middle is 16.
    CHECK(line[0].centre == 100 + 16);
    CHECK(line[2].text == "y");
    CHECK(line[3].text == " ");
    // The space read at the end of the line does not appear in the joined text.
    CHECK(JoinCharacters(line) == "xxy");
}

// Expected orders list input indices. The table is given column by column but read row by row (0,
// 3, 6, then 1, ...). The sidebar's three boxes come before the page, and the title comes before
// the left column and then the right. The one-row words sort by left edge: 0, 50, 100 gives 1, 2,
// 0. The overlapping boxes keep top-to-bottom order.
TEST_CASE("reading order keeps tables and forms row by row and reads sidebars and columns as regions") {
    struct {
        const char* name;
        std::vector<Box> boxes;
        std::vector<int> order;
    } cases[] = {
        {"a table of three rows and three columns, given column by column",
         {{0, 0, 50, 12},
          {0, 20, 50, 32},
          {0, 40, 50, 52},
          {80, 0, 130, 12},
          {80, 20, 130, 32},
          {80, 40, 130, 52},
          {160, 0, 210, 12},
          {160, 20, 210, 32},
          {160, 40, 210, 52}},
         {0, 3, 6, 1, 4, 7, 2, 5, 8}},
        {"a form: labels and values",
         {{0, 0, 40, 12},
          {0, 18, 30, 30},
          {0, 36, 45, 48},
          {100, 1, 220, 13},
          {100, 19, 160, 31},
          {100, 37, 190, 49}},
         {0, 3, 1, 4, 2, 5}},
        {"a sidebar beside a page of text",
         {{0, 0, 60, 12},
          {0, 30, 60, 42},
          {0, 60, 60, 72},
          {120, 4, 400, 16},
          {120, 20, 400, 32},
          {120, 36, 400, 48},
          {120, 52, 380, 64},
          {120, 68, 300, 80}},
         {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a title over two columns",
         {{0, 0, 300, 16},
          {0, 30, 130, 42},
          {0, 46, 130, 58},
          {0, 62, 100, 74},
          {170, 30, 300, 42},
          {170, 50, 300, 62}},
         {0, 1, 2, 3, 4, 5}},
        {"words of one row out of order", {{100, 0, 140, 12}, {0, 1, 40, 13}, {50, 0, 90, 12}}, {1, 2, 0}},
        {"overlapping boxes fall back on rows",
         {{0, 0, 100, 20}, {50, 10, 150, 30}, {10, 25, 60, 40}},
         {0, 1, 2}},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        CHECK(Order(c.boxes) == c.order);
    }
}

// Each centre falls inside the ink run it stands for; the bullet at 2 lies in columns 0-4. The
// separating gaps are 4 columns for the bullet and the first icon, 12 for the unsure 0, and 3 for
// the kept number, which also has a model space after it. The same 口 stays when no gap separates
// it.
TEST_CASE("icons and bullets at the ends of a line are dropped when they stand apart") {
    struct {
        const char* name;
        std::vector<Character> line;
        std::string ink;
        std::string text;
    } cases[] = {
        {"a bullet before a word", Line({{"●", 2}, {"I", 10}, {"t", 13}, {"e", 16}, {"m", 19}}),
         "#####....##########", "Item"},
        {"an icon read as 口", Line({{"口", 3}, {"设", 14}, {"置", 24}}), "######....##########", "设置"},
        {"口 inside a word stays", Line({{"人", 3}, {"口", 12}}), "###################", "人口"},
        {"a trailing icon", Line({{"关", 3}, {"闭", 12}, {"□", 26}}), "################....#####", "关闭"},
        {"a line of a bullet only", Line({{"•", 2}}), "###", ""},
        {"a distant icon read as 0, unsure",
         Line({{"0", 2}, {"F", 20}, {"i", 22}, {"l", 24}, {"e", 26}}, 0.6f), "####............##########",
         "File"},
        {"a number before a word stays",
         Line({{"0", 2}, {" ", 6}, {"f", 10}, {"i", 12}, {"l", 14}, {"e", 16}}), "####...##########",
         "0 file"},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        // DropStrays edits the line in place, and the ink is 10 high.
        DropStrays(c.line, Ink(c.ink, 10), TextSettings());
        CHECK(JoinCharacters(c.line) == c.text);
    }
}

// Gaps here are counted in background columns: four columns between Chinese and Latin give a
// space, one does not. The last four cases differ only in the score 0.35 or 0.1 weighed before
// character 3, a gap of three columns or one, and whether the line holds Chinese.
TEST_CASE("spaces follow the picture's gaps between Chinese and Latin words, and between Latin letters") {
    struct {
        const char* name;
        std::vector<Character> line;
        std::string ink;
        std::string text;
    } cases[] = {
        {"Chinese then Latin, apart", Line({{"打", 4}, {"开", 14}, {"P", 26}, {"D", 30}, {"F", 34}}),
         "###################....############", "打开 PDF"},
        {"Latin then Chinese, apart", Line({{"共", 4}, {"3", 16}, {"8", 19}, {"页", 30}}),
         "#########...######....########", "共 38 页"},
        {"touching: no space", Line({{"第", 4}, {"3", 12}, {"章", 20}}), "#######################", "第3章"},
        {"a narrow gap is not a space", Line({{"版", 4}, {"V", 12}}), "########.#######", "版V"},
        {"Latin words keep the model's spaces", Line({{"a", 2}, {" ", 5}, {"b", 8}}), "###...###", "a b"},
        {"a space the model read inside a word goes",
         Line({{"p", 2}, {"a", 6}, {"s", 10}, {" ", 12}, {"s", 14}}), "################", "pass"},
        {"a gap much wider than the letters' is a space",
         Line({{"1", 1},
               {"9", 4},
               {"2", 7},
               {"0", 10},
               {"x", 17},
               {"1", 24},
               {"0", 27},
               {"8", 30},
               {"0", 33}}),
         "##.##.##.##.....##.....##.##.##.##", "1920 x 1080"},
        {"letters of a word keep together", Line({{"i", 2}, {"l", 8}}), "###...###", "il"},
        {"a narrow space between a word and a number",
         Line({{"a", 1}, {"b", 4}, {"c", 7}, {"1", 15}, {"2", 18}}), "###.##.###....###.##", "abc 12"},
        {"no space between letters of a word, however far", Line({{"a", 1}, {"b", 4}, {"c", 12}}),
         "###.##......###", "abc"},
        {"wide letter gaps of a monospaced face are no spaces",
         Line({{"m", 2}, {"i", 7}, {"l", 11}, {"e", 16}}), "####..#...#..#####", "mile"},
        {"Chinese punctuation gets none", Line({{"：", 4}, {"1", 14}}), "####......####", "：1"},
        {"a space the model gave is not doubled", Line({{"打", 4}, {" ", 10}, {"A", 16}}), "######.....#####",
         "打 A"},
        {"menu items far apart", Line({{"件", 3}, {")", 8}, {"编", 24}, {"辑", 33}}),
         "##########.............##########", "件) 编辑"},
        {"a key then its shortcut", Line({{"T", 3}, {")", 8}, {"F", 14}, {"5", 18}}),
         "##########.....#########", "T) F5"},
        {"a bracket then a Chinese word close by", Line({{"T", 3}, {")", 8}, {"编", 15}}),
         "##########.....#########", "T)编"},
        {"a full-width comma's gap is no space", Line({{"序", 4}, {"，", 13}, {"可", 24}}),
         "############.............#########", "序，可"},
        // The model dropped the space between two Latin words of a Chinese line but scored it.
        {"a space the model weighed between Latin words of a Chinese line",
         Weighed(Line({{"新", 3}, {"r", 12}, {"e", 15}, {"n", 21}, {"o", 25}}), 3, 0.35f),
         "#######....##.###...###.###", "新 re no"},
        {"a space the model hardly weighed",
         Weighed(Line({{"新", 3}, {"r", 12}, {"e", 15}, {"n", 21}, {"o", 25}}), 3, 0.1f),
         "#######....##.###...###.###", "新 reno"},
        {"a space the model weighed where the letters touch",
         Weighed(Line({{"新", 3}, {"r", 12}, {"e", 15}, {"n", 19}, {"o", 23}}), 3, 0.35f),
         "#######....##.###.###.###", "新 reno"},
        {"a weighed space in a Latin line is left to the model",
         Weighed(Line({{"r", 1}, {"e", 4}, {"n", 10}, {"o", 14}}), 2, 0.35f), "##.###...###.###", "reno"},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        // RestoreSpaces edits the line in place, and the ink is 12 high.
        RestoreSpaces(c.line, Ink(c.ink, 12), TextSettings());
        CHECK(JoinCharacters(c.line) == c.text);
    }
    // A face that leaves room round "1": beside "月" the gap reaches a space's, but the line's other
    // Chinese-Latin gaps without a space show it is no wider than theirs.
    std::vector<Character> date = Line({{"年", 5},
                                        {"1", 15},
                                        {"2", 18},
                                        {"月", 30},
                                        {"1", 41},
                                        {"3", 45},
                                        {"日", 56},
                                        {"1", 70},
                                        {"4", 74}});
    // The gaps in this pattern are 4, 4, 5, 4 and 8 columns. Only the 8 before the final "14"
    // becomes a space.
    RestoreSpaces(date,
                  Ink("##########....##.####....##########.....##.####....##########........##.####", 20),
                  TextSettings());
    CHECK(JoinCharacters(date) == "年12月13日 14");
}

// Absent dots are expected for a 2x2 speck right after a letter or between letters, a mark
// reaching row 9 (a comma), a speck on rows 3-4, a dot 11 and 12 columns from its neighbours, and
// one between Chinese characters. In the short ellipsis, only the third drawn dot is missing from
// the reading.
TEST_CASE("dots the model dropped come back where the picture shows them") {
    // Letters fill rows 2-8; a dot is two by two on rows 7-8.
    struct {
        std::string name;
        std::vector<Character> line;
        std::vector<std::string> ink;
        std::string text;
    } cases[] = {
        {"an ellipsis read short",
         Line({{"A", 1}, {"B", 5}, {".", 10}, {".", 14}}),
         {".................", ".................", "###.####.........", "###.####.........",
          "###.####.........", "###.####.........", "###.####.........", "###.####.##.##.##",
          "###.####.##.##.##"},
         "AB..."},
        {"an ellipsis read whole stays",
         Line({{"A", 1}, {"B", 5}, {".", 9}, {".", 12}, {".", 15}}),
         {".................", ".................", "###.####.........", "###.####.........",
          "###.####.........", "###.####.........", "###.####.........", "###.####.##.##.##",
          "###.####.##.##.##"},
         "AB..."},
        {"an ellipsis before a space",
         Line({{"A", 1}, {"B", 5}, {".", 10}, {".", 14}, {" ", 18}, {"C", 21}}),
         {".......................", ".......................", "###.####............###",
          "###.####............###", "###.####............###", "###.####............###",
          "###.####............###", "###.####.##.##.##...###", "###.####.##.##.##...###"},
         "AB... C"},
        {"a dot between digits",
         Line({{"8", 1}, {"0", 8}}),
         {"..........", "..........", "###....###", "###....###", "###....###", "###....###", "###....###",
          "###.##.###", "###.##.###"},
         "8.0"},
        {"two dots before a slash",
         Line({{"/", 7}, {"d", 11}}),
         {"............", "........#...", "........#.##", ".......#..##", ".......#..##", "......#...##",
          "......#...##", "##.##.#...##", "##.##.#...##"},
         "../d"},
        {"a dot before a word",
         Line({{"c", 4}, {"h", 8}}),
         {"..........", "..........", "...###.###", "...###.###", "...###.###", "...###.###", "...###.###",
          "##.###.###", "##.###.###"},
         ".ch"},
        {"a speck after a word may be part of its last letter",
         Line({{"o", 1}, {"t", 5}}),
         {"..........", "..........", "###.###...", "###.###...", "###.###...", "###.###...", "###.###...",
          "###.###.##", "###.###.##"},
         "ot"},
        {"a speck between letters may be part of one",
         Line({{"t", 1}, {"r", 8}}),
         {"..........", "..........", "###....###", "###....###", "###....###", "###....###", "###....###",
          "###.##.###", "###.##.###"},
         "tr"},
        {"an icon between the speck and the word",
         Line({{"x", 15}}),
         {"...##########....", "...##########....", "...##########.###", "...##########.###",
          "...##########.###", "...##########.###", "...##########.###", "##.##########.###",
          "##.##########.###", "...##########...."},
         "x"},
        {"none between Chinese characters",
         Line({{"中", 1}, {"文", 8}}),
         {"..........", "..........", "###....###", "###....###", "###....###", "###....###", "###....###",
          "###.##.###", "###.##.###"},
         "中文"},
        {"a comma is no dot",
         Line({{"a", 1}, {"b", 7}}),
         {"..........", "..........", "###...###.", "###...###.", "###...###.", "###...###.", "###...###.",
          "###.#.###.", "###.#.###.", "....#....."},
         "ab"},
        {"a speck high in the line is no dot",
         Line({{"a", 1}, {"b", 8}}),
         {"..........", "..........", "###....###", "###.##.###", "###.##.###", "###....###", "###....###",
          "###....###", "###....###"},
         "ab"},
        {"a dot far from both words",
         Line({{"a", 1}, {"b", 28}}),
         {"..............................", "..............................",
          "###.........................###", "###.........................###",
          "###.........................###", "###.........................###",
          "###.........................###", "###...........##............###",
          "###...........##............###"},
         "ab"},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        // InkDrawn supplies tops, bottoms and pixels, which the dot checks need; the call edits
        // the line in place.
        RestoreDots(c.line, InkDrawn(c.ink));
        CHECK(JoinCharacters(c.line) == c.text);
    }
    // Ink() leaves the per-row fields at their defaults, so the same line that gains a dot above
    // stays "80".
    SUBCASE("without the rows of the ink nothing is added") {
        std::vector<Character> line = Line({{"8", 1}, {"0", 8}});
        RestoreDots(line, Ink("###.##.###", 7));
        CHECK(JoinCharacters(line) == "80");
    }
}

// The bracket is inserted before the trailing dot, or at the end when there is none. Nothing is
// added if column 10 is blank, if a character ("x") was read at the bracket's place, or if ")" is
// already there.
TEST_CASE("a closing bracket the model dropped after a key comes back where the picture has one") {
    // "(", a key in columns 4-7, ")" in column 10, then dots.
    const std::vector<std::string> bracket = {
        "..............", ".#..####..#...", "#...#.....#...", "#...###...#...", "#...#.....#...",
        "#...#.....#...", "#...#.....#...", ".#..#.....#.##", "..........#.##",
    };
    std::vector<std::string> none = bracket; // no bracket drawn
    // Blanking column 10 in every row removes only the ")" and leaves "(", the key and the dots.
    for (std::string& row : none)
        row[10] = '.';
    struct {
        std::string name;
        std::vector<Character> line;
        std::vector<std::string> ink;
        std::string text;
    } cases[] = {
        {"before dots", Line({{"(", 0}, {"F", 5}, {".", 12}}), bracket, "(F)."},
        {"at the end", Line({{"(", 0}, {"F", 5}}), bracket, "(F)"},
        {"no bracket in the picture", Line({{"(", 0}, {"F", 5}, {".", 12}}), none, "(F."},
        {"a word in brackets goes on", Line({{"(", 0}, {"F", 5}, {"x", 10}}), bracket, "(Fx"},
        {"already closed", Line({{"(", 0}, {"F", 5}, {")", 10}, {".", 12}}), bracket, "(F)."},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        RestoreClosingBrackets(c.line, InkDrawn(c.ink));
        CHECK(JoinCharacters(c.line) == c.text);
    }
}

// R00m and b0ok change. R00M, words holding another digit, a zero at the end as in x0, 0x0a and
// Ctrl+0 stay as read.
TEST_CASE("zeros inside a word of letters are small o's") {
    struct {
        std::string read, text;
    } cases[] = {
        {"R00m", "Room"}, {"b0ok", "book"}, {"R00M", "R00M"},     {"A0b1", "A0b1"},
        {"100m", "100m"}, {"x0", "x0"},     {"Ctrl+0", "Ctrl+0"}, {"0x0a", "0x0a"},
    };
    for (auto& c : cases) {
        CAPTURE(c.read);
        std::vector<Character> line;
        for (char ch : c.read)
            line.push_back({std::string(1, ch), 0.9f, 0});
        MendZeros(line);
        CHECK(JoinCharacters(line) == c.text);
    }
}

// Each expected box is the underline on row 9, columns 8-11, exclusive on the right and bottom.
// None is reported with no underline row, with the foot on row 7 joined to the letter's stem, with
// two characters between the brackets, or with no brackets.
TEST_CASE("an access key's underline is found between its brackets, and only there") {
    // A block of Chinese, "(" at column 5, a letter in columns 8-11, ")" at column 13.
    const std::vector<std::string> underlined = {
        "................", "###..#..####.#..", "###..#..#....#..", "###..#..###..#..", "###..#..#....#..",
        "###..#..#....#..", "###..#..#....#..", "###..#..#....#..", "###.............", "###.....####....",
    };
    std::vector<std::string> plain = underlined;
    plain[9] = "###.............";
    std::vector<std::string> foot = plain; // an L: its foot has the stem above it
    foot[7] = "###..#..####.#..";
    std::vector<std::string> stroke = underlined; // a long low stroke under Chinese, no brackets round it
    struct {
        std::string name;
        std::vector<Character> line;
        std::vector<std::string> ink;
        std::vector<Box> found;
    } cases[] = {
        {"an underlined key", Line({{"件", 1}, {"(", 5}, {"F", 9}, {")", 13}}), underlined, {{8, 9, 12, 10}}},
        {"read as nothing", Line({{"件", 1}, {"(", 5}, {")", 13}}), underlined, {{8, 9, 12, 10}}},
        {"read as a Chinese character",
         Line({{"件", 1}, {"(", 5}, {"工", 9}, {")", 13}}),
         underlined,
         {{8, 9, 12, 10}}},
        {"no underline", Line({{"件", 1}, {"(", 5}, {"F", 9}, {")", 13}}), plain, {}},
        {"a letter's own foot", Line({{"件", 1}, {"(", 5}, {"L", 9}, {")", 13}}), foot, {}},
        {"two letters in the brackets",
         Line({{"件", 1}, {"(", 5}, {"F", 8}, {"x", 10}, {")", 13}}),
         underlined,
         {}},
        {"no brackets", Line({{"件", 1}, {"出", 9}}), stroke, {}},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        CHECK(AccessKeyUnderlines(c.line, InkDrawn(c.ink)) == c.found);
    }
}

// A rereading is taken in the first two cases, where only the key between "(" and ")" differs.
// Losing the ")", adding a character inside, changing text outside, having no brackets and reading
// the key as "!" are all refused.
TEST_CASE("a line read again without its underlines is taken only where its access keys changed") {
    auto chars = [](const std::vector<std::string>& texts) {
        std::vector<Character> line;
        for (const std::string& t : texts)
            line.push_back({t, 0.9f, 0});
        return line;
    };
    struct {
        std::string name;
        std::vector<std::string> first, again;
        bool taken;
    } cases[] = {
        {"a key read as nothing", {"文", "件", "(", ")"}, {"文", "件", "(", "F", ")"}, true},
        {"a key read wrong", {"置", "(", "I", ")", ".", "."}, {"置", "(", "T", ")", ".", "."}, true},
        {"the closing bracket lost", {"为", "(", "A", ")", "."}, {"为", "(", "A", "!", ".", "."}, false},
        {"something added in the brackets", {"开", "(", "0", ")"}, {"开", "(", "0", ".", ")"}, false},
        {"text outside changed", {"文", "件", "(", "E", ")"}, {"文", "仵", "(", "F", ")"}, false},
        {"no access key", {"文", "件"}, {"文", "件"}, false},
        {"a key read as a mark", {"文", "(", "E", ")"}, {"文", "(", "!", ")"}, false},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        CHECK(TakeRereading(chars(c.first), chars(c.again)) == c.taken);
    }
}

// Full-width brackets become narrow ones only when everything inside is Latin, even when just one
// side was read wide. Chinese or mixed contents, an unclosed bracket and an empty pair stay as
// read, and each pair is judged on its own.
TEST_CASE("brackets round Latin text are the narrow ones, round Chinese text as read") {
    struct {
        const char* name;
        std::vector<std::string> characters;
        std::string text;
    } cases[] = {
        {"an access key", {"文", "件", "（", "F", "）"}, "文件(F)"},
        {"one side read wide", {"视", "图", "(", "V", "）"}, "视图(V)"},
        {"a Latin word", {"议", "（", "L", "G", "P", "L", "）"}, "议(LGPL)"},
        {"Chinese inside stays", {"（", "见", "附", "件", "）"}, "（见附件）"},
        {"mixed inside stays", {"（", "附", "件", "A", "）"}, "（附件A）"},
        {"no closing bracket", {"（", "F", "x"}, "（Fx"},
        {"empty brackets stay", {"（", "）"}, "（）"},
        {"two pairs", {"（", "1", "）", "（", "2", ")"}, "(1)(2)"},
    };
    for (auto& c : cases) {
        CAPTURE(c.name);
        std::vector<Character> line;
        for (const std::string& t : c.characters)
            line.push_back({t, 0.9f, 0});
        NarrowBrackets(line);
        CHECK(JoinCharacters(line) == c.text);
    }
}

// (0.9 + 0.7) / 2 = 0.8, so the space's 0.1 does not count. An empty line gives 0 rather than
// dividing by zero.
TEST_CASE("a line's confidence is the mean of its characters', spaces left out") {
    std::vector<Character> line = {{"a", 0.9f, 0}, {" ", 0.1f, 4}, {"b", 0.7f, 8}};
    CHECK(MeanConfidence(line) == doctest::Approx(0.8));
    CHECK(MeanConfidence({}) == 0.f);
}

// With a mark of 128: 135 x 25 would need 128 / 25 = 5.12 and is capped at 4. 200 x 64 gives 2.
// 100 x 128 scales its width of 100 by 1.28. Short sides of 160 or more stay at 1.
TEST_CASE(
    "small pictures are enlarged for detection until their short side reaches the mark, at most 4 times") {
    struct {
        int width, height;
        double scale;
    } cases[] = {{135, 25, 4.0}, {200, 64, 2.0}, {600, 160, 1.0}, {1920, 1080, 1.0}, {100, 128, 1.28}};
    for (auto& c : cases) {
        CAPTURE(c.width);
        CHECK(DetectionScale(c.width, c.height, 128) == doctest::Approx(c.scale));
    }
}
