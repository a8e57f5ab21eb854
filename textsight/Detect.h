// From the detector's probability map to text line boxes, and the tiles a big picture is detected in.
// Pure functions over plain records.
#pragma once

#include "Geometry.h"

#include <vector>

namespace textsight {

// The probability that a pixel is text, row by row.
struct ProbabilityMap {
    int width = 0, height = 0;
    std::vector<float> p;

    ProbabilityMap() = default;
    ProbabilityMap(int w, int h) : width(w), height(h), p(size_t(w) * h, 0.f) {}
    float At(int x, int y) const { return p[size_t(y) * width + x]; }
    float& At(int x, int y) { return p[size_t(y) * width + x]; }
};

struct DetectSettings {
    float threshold = 0.3f;   // a pixel at or above it is text
    float minScore = 0.6f;    // a component's mean probability over its own pixels
    float unclipRatio = 2.0f; // growth on each side: area x ratio / perimeter
    int minSide = 3;          // components thinner than this are noise
    float joinGap = 3.0f;     // parts of a row this close (times their height) are one line
};

// An 8-connected group of text pixels: its bounding box and mean probability.
struct Component {
    Box box;
    float score = 0;
    int pixels = 0;
};

std::vector<Component> FindComponents(const ProbabilityMap& map, float threshold);

// Joins boxes that share a row and lie less than `gapRatio` times the taller one's height apart
// (the words of one line, which the detector may see apart when the picture was enlarged).
std::vector<Box> JoinRowParts(std::vector<Box> boxes, float gapRatio);

// Grows each box by area x ratio / perimeter on every side, but vertically by no more than half
// the gap to the nearest box above or below that shares columns with it; clamped to the map.
std::vector<Box> GrowBoxes(const std::vector<Box>& raw, float ratio, int width, int height);

// Components that score well enough, grown to cover their text.
std::vector<Box> TextBoxes(const ProbabilityMap& map, const DetectSettings& settings);

// One detector run: `area` of the picture, of which it owns `owned` when the maps are put together
// (each overlap is split at its middle).
struct Tile {
    Box area;
    Box owned;
};

// Tiles of at most `size` pixels each way, as few as cover the picture with at least `overlap`
// between neighbours, all of one size (a multiple of 32) and spread evenly from edge to edge; one
// tile when the picture fits.
std::vector<Tile> PlanTiles(int width, int height, int size, int overlap);

// Copies the owned part of a tile's map (in tile pixels) into the whole picture's map.
void PasteTile(ProbabilityMap& whole, const ProbabilityMap& tileMap, const Tile& tile);

} // namespace textsight
