// Reads a check-in badge back the way the desk would: the SVG's rectangles are painted into a grey image
// and handed to a QR reader (zbar).
#pragma once

#include <string>
#include <vector>

struct TBadgeRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

struct TBadgeDrawing {
  double view_size = 0;  // the innermost square viewBox, in which the rectangles are given
  std::vector<TBadgeRect> rects;
};

TBadgeDrawing ParseBadge(const std::string& svg);
// Every QR symbol zbar finds in the painted badge, as text.
std::vector<std::string> DecodeBadge(const TBadgeDrawing& drawing);
