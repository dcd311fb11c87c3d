// The references payments are started and checked with: the ones this program makes for Paystack, and the
// check on any reference or order id a client hands back before it becomes part of a provider's path.
#pragma once

#include <string>
#include <string_view>

// "MERCH_" + local time as "yyyymmddhhnnss" + "_" + 16 random decimal digits from the operating system's
// generator, so that charges started in the same second never share a reference (a shared one would let one
// customer's payment confirm another's). Throws std::runtime_error when the generator fails.
std::string NewPaymentReference();

// True for 1 to 128 characters among letters, digits, "-", "_", "." and "=", not made of dots alone: every
// reference and order id the gateways issue, and nothing that could climb out of, or add a query or fragment
// to, the path it is put into.
bool IsPlainPaymentId(std::string_view id);
