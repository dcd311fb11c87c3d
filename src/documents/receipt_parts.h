// The pieces every receipt card, page and thermal text is built from, shared by the payment receipt and
// the till's sale receipt so both carry the same club header, styling and footer.
#pragma once

#include <string>
#include <vector>

#include "store/records.h"

// The card's style block, in the club's brand colour (escaped here).
std::string ReceiptCardStyle(const TGymSettings& settings);
// The card's opening and its header: logo, club name, branch and phone, PIN, paybill and till, and the pill
// (escaped here) under them.
std::string ReceiptCardHeader(const TGymSettings& settings, const std::string& pill);
// One label/value row of the card; the label is markup, the value is escaped.
std::string ReceiptCardRow(const std::string& label, const std::string& value);
// The scannable check-in code with its caption.
std::string ReceiptCardBadge(const std::string& code);
// The card's footer and its close.
std::string ReceiptCardFooter(const TGymSettings& settings);
// A complete page around a card: print and text-version buttons above it, hidden when printing.
std::string ReceiptPageAround(const std::string& receipt_no, const TGymSettings& settings, const std::string& card);

// The thermal text's club header, centred: name, branch, phone and PIN.
void AppendThermalClubHeader(std::vector<std::string>& lines, const TGymSettings& settings);
// The thermal text's paybill line, for clubs with a paybill.
void AppendThermalPaybill(std::vector<std::string>& lines, const TGymSettings& settings);
// The lines joined with CR LF, without trailing white space.
std::string JoinThermalLines(const std::vector<std::string>& lines);
