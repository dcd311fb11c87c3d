// Money as the payment gateways take it: whole hundredths (Paystack's minor units, PayPal's cents), never a
// binary fraction, so 0.1 + 0.2 style amounts and large ones reach the provider exactly as entered.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "suite/services/json_data_file.h"

// The largest amount a charge or order may carry: 10,000,000.00. Far above any till payment, and far below
// where the hundredths could overflow anywhere on the way.
inline constexpr std::int64_t kMaxPaymentHundredths = 1'000'000'000;

// The decimal text ("1500.5", "0.3", "-2", "1e+20", "1.005E2") in hundredths, rounded to the nearest with
// halves away from zero; nothing when the text is not such a number or its magnitude passes
// kMaxPaymentHundredths.
std::optional<std::int64_t> HundredthsFromDecimal(std::string_view text);

// The amount member of a request body in hundredths. A member that is missing or not a JSON number reads as
// 0, like a zero or negative amount; nothing when the number is too large (or not finite) to be a payment.
// A binary float is read through its shortest exact decimal form, which is the number the client wrote.
std::optional<std::int64_t> AmountHundredths(const TJson& body, std::string_view key);

// Hundredths written with two decimals and a full stop: 150050 as "1500.50", -5 as "-0.05".
std::string DecimalFromHundredths(std::int64_t hundredths);
