// Reading order of text line boxes: a recursive cut at the widest empty band, across a page or down
// it, that keeps tables and forms row by row and reads sidebars and columns as regions.
#pragma once

#include "Geometry.h"

#include <vector>

namespace textsight {

// Indices of `boxes` in reading order.
std::vector<int> ReadingOrder(const std::vector<Box>& boxes);

// Rows top to bottom (boxes whose vertical centres lie within half the smaller height share a
// row), each left to right: the order inside a region no band cuts.
std::vector<int> RowOrder(const std::vector<Box>& boxes, std::vector<int> ids);

// True when the boxes left and right of a vertical cut mostly pair up on the same rows, as cells
// of a table or the labels and values of a form do.
bool RowsAlign(const std::vector<Box>& boxes, const std::vector<int>& left, const std::vector<int>& right);

} // namespace textsight
