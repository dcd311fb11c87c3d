/*
 * Copies a pattern piece by piece, putting one value at each slot; a mismatch in number throws
 * either way.
 */
#include "documents/slot_text.h"

#include <stdexcept>

std::string FillSlots(std::string_view pattern, std::initializer_list<std::string> values) {
  std::string filled;
  auto next = values.begin();
  size_t start = 0;
  for (size_t slot = pattern.find("%s"); slot != std::string_view::npos; slot = pattern.find("%s", start)) {
    if (next == values.end()) throw std::logic_error("markup pattern has more slots than values");
    filled.append(pattern.substr(start, slot - start));
    filled += *next++;
    // The search resumes in the pattern, never in inserted text, so a "%s" inside a value stays
    // text.
    start = slot + 2;
  }
  if (next != values.end()) throw std::logic_error("markup pattern has fewer slots than values");
  filled.append(pattern.substr(start));
  return filled;
}
