/*
 * Pins down which addresses BrowserUrl lets through to be opened: http and https in any letter
 * case, trimmed but otherwise unchanged, with an empty string as the refusal.
 */
#include "suite/services/support/open_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(BrowserUrl, OnlyWebAddressesWithoutCharactersAShellOrOpenerCouldReadSpecially) {
  struct TCase {
    std::string url;
    std::string usable;  // empty: refused
  };
  // The last two rows give a length because a plain literal would end at the zero byte. The prefix
  // is 20 characters, so 21 takes in the \x7f and 22 takes in the zero byte and the x.
  const TCase cases[] = {
      {"https://zevarocode.com/help", "https://zevarocode.com/help"},
      {"  HTTPS://PAY.EXAMPLE/Checkout?a=1&b=2|x  ", "HTTPS://PAY.EXAMPLE/Checkout?a=1&b=2|x"},
      {"http://127.0.0.1:19027/#members", "http://127.0.0.1:19027/#members"},
      {"https://example.com/a b;c(d)", "https://example.com/a b;c(d)"},
      {"ftp://files.example/x", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"example.com", ""},
      {"", ""},
      {"https:/one-slash.example", ""},
      {"https://example.com/`id`", ""},
      {"https://example.com/$(id)", ""},
      {"https://example.com/?q=\"x\"", ""},
      {"https://example.com/?q='x'", ""},
      {"https://example.com/\nsecond-line", ""},
      {"https://example.com/\ttab", ""},
      {std::string("https://example.com/\x7f", 21), ""},
      {std::string("https://example.com/\0x", 22), ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(BrowserUrl(c.url), c.usable) << c.url;
}

}  // namespace
