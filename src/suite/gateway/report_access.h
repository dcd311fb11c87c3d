// Which report a preview or export request may produce, as far as staff permissions go. Revenue and the
// trainer commission and payout statement are financial; the expiring memberships and attendance reports
// are not. The club route reads the kind from the query ("type", and for a preview "kind" when "type" is
// empty) and produces the revenue report for an empty or unknown kind.
#pragma once

#include <string_view>

enum class TReportUse { Preview, Export };

// False only when every way of reading the raw query names a report that is not financial. The gate and the
// club route read the query with different parsers, so any mention of "type" or "kind" that is not a plain
// name=value pair with a plain kind counts as financial: a request built to read one way here and another
// way there gains nothing.
bool MayBeFinancialReport(std::string_view raw_query, TReportUse use);
