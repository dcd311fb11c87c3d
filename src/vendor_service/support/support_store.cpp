/*
 * Stores tickets and error reports through one shared pair of methods, Add and Newest, which take
 * the table and its content column as arguments; the public methods only fill these in. Content is
 * written as JSON text and parsed again when read.
 */
#include "vendor_service/support/support_store.h"

#include <SQLiteCpp/Statement.h>

#include "common/json_limits.h"
#include "vendor_service/core/vendor_crypto.h"

TSupportStore::TSupportStore(TVendorDatabase& database, TVendorClock clock)
    : database_(database), clock_(std::move(clock)) {}

// table and column are constants of this file, never outside input.
std::string TSupportStore::Add(const char* table, const char* column, const std::string& prefix, const TJson& content) {
  const std::string id = prefix + RandomHex(6);
  std::lock_guard<std::mutex> hold(database_.Mutex());
  // SQL parameters can stand for values but not for names, so table and column are joined into the
  // text while the rest is bound.
  SQLite::Statement insert(database_.Db(), std::string("INSERT INTO ") + table + " (id, received_at, " + column +
                                               ") VALUES (?, ?, ?)");
  insert.bind(1, id);
  insert.bind(2, UtcTimeText(clock_()));
  insert.bind(3, DumpJson(content));
  insert.exec();
  return id;
}

std::vector<TReceivedItem> TSupportStore::Newest(const char* table, const char* column, std::size_t limit) {
  std::lock_guard<std::mutex> hold(database_.Mutex());
  // seq grows with each insert, so it also orders items received at the same time.
  SQLite::Statement query(database_.Db(), std::string("SELECT id, received_at, ") + column + " FROM " + table +
                                              " ORDER BY seq DESC LIMIT ?");
  query.bind(1, static_cast<std::int64_t>(limit));
  std::vector<TReceivedItem> items;
  while (query.executeStep()) {
    // Content that does not parse becomes an empty object, so the item's id and time still reach
    // the list.
    std::optional<TJson> content = ParseJsonWithinDepth(query.getColumn(2).getString());
    items.push_back({query.getColumn(0).getString(), query.getColumn(1).getString(),
                     content ? std::move(*content) : TJson::object()});
  }
  return items;
}

std::string TSupportStore::AddTicket(const TJson& ticket) { return Add("tickets", "ticket", "TK-", ticket); }

std::string TSupportStore::AddErrorReport(const TJson& report) {
  return Add("error_reports", "report", "ER-", report);
}

std::vector<TReceivedItem> TSupportStore::Tickets(std::size_t limit) { return Newest("tickets", "ticket", limit); }

std::vector<TReceivedItem> TSupportStore::ErrorReports(std::size_t limit) {
  return Newest("error_reports", "report", limit);
}
