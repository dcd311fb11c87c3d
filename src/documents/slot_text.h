// Fills the "%s" slots of a fixed markup pattern in order, so the report markup reads as one piece.
// The values are inserted as given: escape them first.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

std::string FillSlots(std::string_view pattern, std::initializer_list<std::string> values);
