/*
 * Sorts addresses by scheme and origin to decide where a navigation may go. ClassifyNavigation
 * looks at the scheme first and compares origins only for http and https. Both sides of a
 * comparison pass through WebOrigin, which lowers case and fills in the port, so different
 * spellings of one origin come out equal.
 */
#include "webview/link_rules.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

namespace {

struct TOrigin {
  std::string scheme;
  std::string host;
  int port = 0;
  bool operator==(const TOrigin&) const = default;
};

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 127 have where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// GLib's parser, so that odd spellings (upper case, user info, an explicit default port) read as a
// browser reads them.
std::optional<TOrigin> WebOrigin(const std::string& address) {
  GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr) return std::nullopt;
  TOrigin origin;
  origin.scheme = Lower(g_uri_get_scheme(uri));
  const char* host = g_uri_get_host(uri);
  origin.host = host != nullptr ? Lower(host) : "";
  origin.port = g_uri_get_port(uri);
  g_uri_unref(uri);
  if ((origin.scheme != "http" && origin.scheme != "https") || origin.host.empty()) return std::nullopt;
  // GLib reports -1 when no port is named. An http address without one gets 80 and so equals the
  // same host written with :80.
  if (origin.port < 0) origin.port = origin.scheme == "https" ? 443 : 80;
  return origin;
}

std::string SchemeOf(const std::string& address) {
  char* scheme = g_uri_parse_scheme(address.c_str());
  if (scheme == nullptr) return "";
  std::string lowered = Lower(scheme);
  g_free(scheme);
  return lowered;
}

bool OneOf(const std::string& scheme, std::initializer_list<std::string_view> schemes) {
  return std::find(schemes.begin(), schemes.end(), scheme) != schemes.end();
}

}  // namespace

bool IsSameOrigin(const std::string& address, const std::string& other) {
  const std::optional<TOrigin> first = WebOrigin(address);
  const std::optional<TOrigin> second = WebOrigin(other);
  return first && second && *first == *second;
}

TLinkTarget ClassifyNavigation(const std::string& target, const std::string& local_url) {
  const std::string scheme = SchemeOf(target);
  if (OneOf(scheme, {"about", "blob", "data", "javascript"})) return TLinkTarget::kInside;
  if (OneOf(scheme, {"http", "https"})) {
    if (IsSameOrigin(target, local_url)) return TLinkTarget::kInside;
    // An address can have a web scheme and still no origin: "http:page" names no host, so it is
    // blocked and not handed to the browser.
    return WebOrigin(target) ? TLinkTarget::kBrowser : TLinkTarget::kBlocked;
  }
  if (OneOf(scheme, {"mailto", "tel", "sms"})) return TLinkTarget::kBrowser;
  return TLinkTarget::kBlocked;
}
