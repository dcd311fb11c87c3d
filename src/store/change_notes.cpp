/*
 * Collects the differences between two versions of a record into one line of text. The caller
 * passes each field to the method for its type, which skips unchanged fields on an edit and hands
 * the rest to Add, in call order.
 */
#include "store/change_notes.h"

#include <cstdio>

namespace {

std::string Quoted(const std::string& value) { return "\"" + value + "\""; }

// Whole numbers without decimals, amounts with their cents: 30, 3500, 12.5.
std::string NumberText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string text = buffer;
  while (!text.empty() && text.back() == '0') text.pop_back();
  // The point shields the zeros before it: 3500.00 is cut to "3500." and then to "3500".
  if (!text.empty() && text.back() == '.') text.pop_back();
  // A tiny negative such as -0.001 prints as -0.00 and is cut to -0.
  return text == "-0" ? "0" : text;
}

}  // namespace

void TChangeNotes::Add(std::string_view field, const std::string& change) {
  if (!text_.empty()) text_ += "; ";
  text_ += field;
  text_ += ": ";
  text_ += change;
}

void TChangeNotes::Text(std::string_view field, const std::string& before, const std::string& after) {
  if (new_record_) return Add(field, Quoted(after));
  if (before != after) Add(field, Quoted(before) + " -> " + Quoted(after));
}

void TChangeNotes::Number(std::string_view field, double before, double after) {
  const std::string old_text = NumberText(before);
  const std::string new_text = NumberText(after);
  if (new_record_) return Add(field, new_text);
  // Compared as printed, so 12.501 and 12.504, both 12.5, count as unchanged.
  if (old_text != new_text) Add(field, old_text + " -> " + new_text);
}

void TChangeNotes::Flag(std::string_view field, bool before, bool after) {
  if (new_record_) return Add(field, after ? "yes" : "no");
  if (before != after) Add(field, std::string(before ? "yes" : "no") + " -> " + (after ? "yes" : "no"));
}

void TChangeNotes::Blob(std::string_view field, const std::string& before, const std::string& after) {
  if (new_record_) {
    if (!after.empty()) Add(field, "added");
    return;
  }
  if (before == after) return;
  Add(field, before.empty() ? "added" : after.empty() ? "removed" : "changed");
}
