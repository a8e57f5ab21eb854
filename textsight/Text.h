// From the recogniser's scores to a line's text: greedy CTC decoding, the characters' places,
// icons and bullets read as stray characters, and the spaces the model drops between Chinese and
// Latin words. Pure functions over plain records.
#pragma once

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace textsight {

// A run of time steps that decoded to one class (class 0, the blank, never appears).
struct CtcGlyph {
    int cls = 0;
    float confidence = 0; // the highest score of the run
    int firstStep = 0, lastStep = 0;
    // The highest score of the space from the step the previous character ended on to the one this
    // one starts on: a space the model weighed there but did not choose.
    float spaceBefore = 0;
};

// `scores` holds `steps` rows of `classes` values, the last class the space; repeats of a class
// merge unless a blank separates them.
std::vector<CtcGlyph> DecodeCtc(const float* scores, int steps, int classes);

// One character of a line: UTF-8 text, its confidence and the column of its centre.
struct Character {
    std::string text;
    float confidence = 0;
    int centre = 0;
    float spaceBefore = 0; // see CtcGlyph
};

// `keys` are the class names in order from class 1; the class after the last key is a space.
// `stepWidth` is the width of one time step in the columns the centres are measured in.
std::vector<Character> CharactersOf(const std::vector<CtcGlyph>& glyphs, const std::vector<std::string>& keys,
                                    double stepWidth, int origin);

// The ink of a line: per column whether any pixel differs from the background, and the height of
// the rows that hold ink (the size of the text). Where known, each column's inked rows: from `tops`
// to `bottoms` (exclusive), counted from the line's top.
struct InkProfile {
    std::vector<uint8_t> columns;
    int inkHeight = 0;
    std::vector<int> tops, bottoms;
    // Where known, every pixel: `rows` rows of columns.size() values, 1 for ink.
    int rows = 0;
    std::vector<uint8_t> pixels;
};

// Columns between the centres of two characters in which no ink was found, at most.
int WidestGap(const InkProfile& ink, int fromColumn, int toColumn);

struct TextSettings {
    float spaceGap = 0.25f;       // a gap of this much of the ink height between Chinese and Latin is a space
    float mixedSpaceRatio = 1.5f; // ...and this many times the usual such gap without a space, if any
    float latinSpaceGap = 0.3f;   // between a Latin letter and a digit, when also...
    float latinSpaceRatio = 2.5f; // ...this many times the line's median gap between Latin characters
    float falseSpaceGap = 0.2f;   // a space the model read between Latin letters closer than this is none
    float weighedSpace = 0.2f;    // in a line with Chinese, a space the model scored this high between
                                  // Latin characters, at a gap, is one
    float strayGap = 0.3f;        // an icon-like character this far from the text is not part of it
    float iconDigitGap = 0.6f; // a leading "0" this far from the text, read with low confidence, is an icon
    float wideGap = 0.9f;      // a closing bracket this far from what follows ends a word (menu items)
};

// Drops icon and bullet characters at the ends of a line that stand apart from its text, and
// lines made of them only.
void DropStrays(std::vector<Character>& line, const InkProfile& ink, const TextSettings& settings);

// Inserts a space between a Chinese and a Latin character where the picture has a gap, and between
// a Latin letter and a digit where it has a gap much wider than the line's usual one between letters;
// drops a space the model read between Latin characters that the picture shows close together;
// and puts one after a closing bracket followed by a gap wider than `wideGap` of the text's height.
void RestoreSpaces(std::vector<Character>& line, const InkProfile& ink, const TextSettings& settings);

// Dots the model dropped, where the picture shows them: an ellipsis read short ("(A).." for "(A)..."),
// a dot between two digits ("80" for "8.0"), and up to three before a Latin word or a slash (".chm",
// "../drive_c").
// A dot is a lone speck of ink low in the line, about as wide as it is high.
void RestoreDots(std::vector<Character>& line, const InkProfile& ink);

// A closing bracket the model dropped after a one-character key followed by dots or nothing
// ("(S..." for "(S)..."), where the picture has a bracket's tall, narrow ink just after the key.
void RestoreClosingBrackets(std::vector<Character>& line, const InkProfile& ink);

// Zeros the model read inside a word of letters ("R00m"): between a letter and a small letter, in a
// word that has no other digit and does not start with one, they are small o's.
void MendZeros(std::vector<Character>& line);

// The underlines of access keys ("文件(F)" with the F underlined), which the model reads as part of
// the letter (F as E, T as I, X as nothing): for each pair of brackets round at most one Latin
// character, a thin run of ink low between them with an empty row above it. The rectangles, in the
// ink's pixels, are to be painted over with the background and the line read again.
std::vector<Box> AccessKeyUnderlines(const std::vector<Character>& line, const InkProfile& ink);

// Brackets round at most one character: (opening, closing) places in the line.
std::vector<std::pair<size_t, size_t>> AccessKeyBrackets(const std::vector<Character>& line);

// Whether the second reading, of the line without its underlines, is the better: it differs from
// the first only inside the access keys' brackets, each of which now holds one letter or digit.
bool TakeRereading(const std::vector<Character>& first, const std::vector<Character>& again);

// Brackets round Latin text, as in "文件(F)" or "(LGPL)", read as full-width: the model takes them for
// Chinese ones beside Chinese text, while such text sets the narrow ones. A pair whose content is
// all ASCII becomes "(" and ")"; pairs round Chinese text stay as read.
void NarrowBrackets(std::vector<Character>& line);

// The line's text: characters joined, runs of spaces made one, no space at either end.
std::string JoinCharacters(const std::vector<Character>& line);

// The mean confidence of the characters that are not spaces, 0 for none.
float MeanConfidence(const std::vector<Character>& line);

// Code points: CJK ideographs, and Latin letters or digits.
bool IsIdeograph(char32_t c);
bool IsLatinWordCharacter(char32_t c);
char32_t FirstCodePoint(const std::string& utf8);

} // namespace textsight
