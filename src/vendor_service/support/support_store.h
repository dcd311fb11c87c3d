// Support tickets and error reports as the club programs send them, kept whole for the admin page.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "vendor_service/core/json_input.h"
#include "vendor_service/core/vendor_clock.h"
#include "vendor_service/store/vendor_database.h"

struct TReceivedItem {
  std::string id;
  std::string received_at;
  TJson content;
};

class TSupportStore {
 public:
  TSupportStore(TVendorDatabase& database, TVendorClock clock);

  // Returns the ticket's id.
  std::string AddTicket(const TJson& ticket);
  std::string AddErrorReport(const TJson& report);
  // Newest first, at most limit.
  std::vector<TReceivedItem> Tickets(std::size_t limit);
  std::vector<TReceivedItem> ErrorReports(std::size_t limit);

 private:
  std::string Add(const char* table, const char* column, const std::string& prefix, const TJson& content);
  std::vector<TReceivedItem> Newest(const char* table, const char* column, std::size_t limit);

  TVendorDatabase& database_;
  const TVendorClock clock_;
};
