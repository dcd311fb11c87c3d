// The till's sale receipt: every line of the sale with its own payment receipt, the total, how it was paid,
// and the member's number and check-in code when the sale was made to a member. Same club header, styling
// and footer as the payment receipts, in the same three forms.
#pragma once

#include <string>

#include "store/money_records.h"

// The card as an HTML fragment for the interface to embed.
std::string BuildTillReceiptHtml(const TTillSale& sale, const TGymSettings& settings);
// A complete page around the card, with print and text-version buttons.
std::string BuildTillReceiptPage(const TTillSale& sale, const TGymSettings& settings);
// 42-column text for thermal printers, lines joined by CR LF, no final break.
std::string BuildTillReceiptText(const TTillSale& sale, const TGymSettings& settings);
