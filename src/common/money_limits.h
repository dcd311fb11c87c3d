// The largest amount of money the club's records take: one billion in the club currency, far above any
// gym's price or day's takings and far below where a double stops holding cents exactly.
#pragma once

inline constexpr double kMoneyCeiling = 1'000'000'000.0;
