// The width of a thermal receipt line, shared by the layout helpers and the receipt text.
#pragma once

#include <cstddef>

inline constexpr size_t kThermalColumns = 42;
