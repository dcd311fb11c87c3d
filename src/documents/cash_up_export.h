// The cash-up as a CSV download: one table the owner's spreadsheet can sort and add up, every row dated.
#pragma once

#include <string>

#include "store/money_records.h"

// Header "Date,Section,Name,Count,Amount,Original Receipt,Kind,Reason,Staff,Created At", then the summary
// (gross, corrections, net, check-ins, new members), the takings by method and by staff, and each
// correction; CR LF after every line. Texts a spreadsheet would run as formulas are written as text.
std::string BuildCashUpCsv(const TCashUp& cash_up);
