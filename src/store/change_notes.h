// The details of an audit entry for an edit: each field that changed, with its old and new value, in the
// order the fields were compared ("phone: \"0700\" -> \"0711\"; price: 3000 -> 3500"). For a new record
// every field is listed with its value alone ("name: \"Whey\"; price: 4500").
#pragma once

#include <string>
#include <string_view>

class TChangeNotes {
 public:
  enum class TKind { Edit, NewRecord };
  explicit TChangeNotes(TKind kind = TKind::Edit) : new_record_(kind == TKind::NewRecord) {}

  // Texts are quoted, so a value cleared to nothing still reads as a change.
  void Text(std::string_view field, const std::string& before, const std::string& after);
  void Number(std::string_view field, double before, double after);
  void Flag(std::string_view field, bool before, bool after);
  // A value too long to print (an image): only whether it was added, changed or removed.
  void Blob(std::string_view field, const std::string& before, const std::string& after);

  bool Empty() const { return text_.empty(); }
  const std::string& Joined() const { return text_; }

 private:
  void Add(std::string_view field, const std::string& change);
  bool new_record_;
  std::string text_;
};
