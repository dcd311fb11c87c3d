#include "store/statement_cache.h"

TStatementCache::TLease::TLease(SQLite::Statement* statement, bool* in_use, std::unique_ptr<SQLite::Statement> own)
    : statement_(statement), in_use_(in_use), owned_(std::move(own)) {}

TStatementCache::TLease::TLease(TLease&& other) noexcept
    : statement_(other.statement_), in_use_(other.in_use_), owned_(std::move(other.owned_)) {
  other.statement_ = nullptr;
  other.in_use_ = nullptr;
}

TStatementCache::TLease::~TLease() {
  if (in_use_ == nullptr) return;  // moved from, or a one-off statement that finalises itself
  // Errors of the last step were reported when they happened; the reset only repeats them.
  statement_->tryReset();
  try {
    statement_->clearBindings();
  } catch (const SQLite::Exception&) {
    // Clearing cannot fail on a prepared statement; the next use binds every value again anyway.
  }
  *in_use_ = false;
}

TStatementCache::TLease TStatementCache::Get(const std::string& sql) {
  TKept& kept = kept_[sql];
  if (kept.in_use) {
    auto one_off = std::make_unique<SQLite::Statement>(connection_, sql);
    SQLite::Statement* statement = one_off.get();
    return TLease(statement, nullptr, std::move(one_off));
  }
  if (!kept.statement) kept.statement = std::make_unique<SQLite::Statement>(connection_, sql);
  kept.in_use = true;
  return TLease(kept.statement.get(), &kept.in_use, nullptr);
}
