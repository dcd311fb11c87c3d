/*
 * Looks up and adds named values for requests and replies. Headers and query parameters share the
 * same first-value lookup, but the ordering of each map decides which names count as equal.
 */
#include "http/http_message.h"

#include <algorithm>

namespace {

// Changes A to Z only, whatever the locale; other bytes pass through.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// The first of several values by arrival: a multimap keeps equal names in the order they were added, and
// find() may return any of them.
template <typename TMultimap>
std::string FirstValue(const TMultimap& values, std::string_view name) {
  const auto [first, last] = values.equal_range(name);
  return first == last ? std::string{} : first->second;
}

}  // namespace

// Two names are equal when neither sorts before the other, so "Content-Type" and "content-type"
// share one key. Comparing as unsigned char puts bytes from 128 up after ASCII on every platform.
bool TCaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

bool THttpRequest::has_header(std::string_view name) const { return headers.find(name) != headers.end(); }

std::string THttpRequest::get_header_value(std::string_view name) const { return FirstValue(headers, name); }

std::size_t THttpRequest::get_header_value_count(std::string_view name) const { return headers.count(name); }

bool THttpRequest::has_param(std::string_view name) const { return params.find(name) != params.end(); }

// Parameter names are case-sensitive, unlike headers: "Id" does not find "id".
std::string THttpRequest::get_param_value(std::string_view name) const { return FirstValue(params, name); }

bool THttpResponse::has_header(std::string_view name) const { return headers.find(name) != headers.end(); }

std::string THttpResponse::get_header_value(std::string_view name) const { return FirstValue(headers, name); }

std::size_t THttpResponse::get_header_value_count(std::string_view name) const { return headers.count(name); }

void THttpResponse::set_header(std::string_view name, std::string_view value) {
  if (HasLineBreak(name) || HasLineBreak(value)) return;
  // Adds without replacing, so after two calls with one name get_header_value still returns the
  // first value.
  headers.emplace(std::string(name), std::string(value));
}
