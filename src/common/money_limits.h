// The largest amount of money the club's data holds, shared by the JSON readers and the store.
#pragma once

// One billion in the club currency: far above any gym's price or a day's takings, and far below the point
// where a 64-bit float stops holding whole cents (about 2^53 / 100), so every amount under it rounds and
// adds up exactly to the cent.
inline constexpr double kMoneyCeiling = 1'000'000'000.0;
