// The four management reports: each runs its query and returns its title, figures, rows and markup,
// which the preview frame assembles into the report object and its HTML rendering.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "documents/report_inputs.h"
#include "store/gym_fit_db.h"
#include "store/records.h"

struct TReportBody {
  std::string title;
  nlohmann::ordered_json summary = nlohmann::ordered_json::object();
  nlohmann::ordered_json rows = nlohmann::ordered_json::array();
  std::string figures_html;
  std::string header_row_html;
  std::string rows_html;  // the row markup, or the kind's single empty-table line when there are no rows
};

TReportBody BuildExpiringReport(TGymFitDB& db, const TGymSettings& settings);
TReportBody BuildAttendanceReport(TGymFitDB& db, const TReportRequest& request);
TReportBody BuildTrainersReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request);
TReportBody BuildRevenueReport(TGymFitDB& db, const TGymSettings& settings, const TReportRequest& request);

// Sums of money are rounded to cents after every addition, as the club's books are kept.
inline double AddMoney(double total, double amount) { return TGymFitDB::RoundMoney(total + amount); }
