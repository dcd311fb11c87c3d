/*
 * Only the first character decides, so "-5" counts and empty text does not.
 */
#include "documents/formula_cells.h"

bool ReadsAsFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}
