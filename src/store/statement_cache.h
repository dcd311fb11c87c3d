// Prepared statements kept for reuse on the store's one connection. The desk runs the same few statements
// thousands of times a day, and preparing one costs more than running it.
#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>
#include <string>
#include <unordered_map>

class TStatementCache {
 public:
  // A statement lent out for one use: bind, step, read. Giving it back resets it and clears its bindings,
  // so no read stays open and no value leaks into the next use.
  class TLease {
   public:
    TLease(TLease&& other) noexcept;
    TLease& operator=(TLease&&) = delete;
    TLease(const TLease&) = delete;
    TLease& operator=(const TLease&) = delete;
    ~TLease();

    SQLite::Statement& operator*() const { return *statement_; }
    SQLite::Statement* operator->() const { return statement_; }

   private:
    friend class TStatementCache;
    TLease(SQLite::Statement* statement, bool* in_use, std::unique_ptr<SQLite::Statement> own);

    SQLite::Statement* statement_;
    bool* in_use_;                               // the cache's flag for a kept statement, else null
    std::unique_ptr<SQLite::Statement> owned_;  // a one-off statement while the kept one is busy
  };

  explicit TStatementCache(SQLite::Database& connection) : connection_(connection) {}
  TStatementCache(const TStatementCache&) = delete;
  TStatementCache& operator=(const TStatementCache&) = delete;

  // The kept statement for this text, prepared on first use. While that one is still lent out (a read
  // nested inside a loop over the same query) a fresh statement is prepared for the nested use.
  TLease Get(const std::string& sql);

 private:
  struct TKept {
    std::unique_ptr<SQLite::Statement> statement;
    bool in_use = false;
  };

  SQLite::Database& connection_;
  std::unordered_map<std::string, TKept> kept_;
};
