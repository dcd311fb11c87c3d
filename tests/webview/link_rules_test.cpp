/*
 * Checks the rules that decide where a link in the web view may lead: stay inside, open in the
 * system browser, or go nowhere. ClassifyNavigation judges a target against the application's own
 * address, and IsSameOrigin compares two addresses by scheme, host and port.
 */
#include "webview/link_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kLocal = "http://127.0.0.1:19027/";

TEST(ClassifyNavigation, OwnPagesStayOtherSitesGoToTheBrowserAndLocalFilesNowhere) {
  struct TCase {
    const char* target;
    TLinkTarget expected;
  };
  // Anything not recognised must end up blocked, including an address without a host, text without
  // a scheme and an empty target. The upper-case HTTP row shows that schemes are compared without
  // regard to case.
  const TCase cases[] = {
      {"http://127.0.0.1:19027/", TLinkTarget::kInside},
      {"http://127.0.0.1:19027/api/receipt/GF-PAY-001?format=html", TLinkTarget::kInside},
      {"HTTP://127.0.0.1:19027/index.html#members", TLinkTarget::kInside},
      {"blob:http://127.0.0.1:19027/0b6f2c1e", TLinkTarget::kInside},
      {"data:text/csv;base64,YQ==", TLinkTarget::kInside},
      {"about:blank", TLinkTarget::kInside},
      {"javascript:void(0)", TLinkTarget::kInside},
      // Another port, host or scheme is another site, even on this machine.
      {"http://127.0.0.1:19028/", TLinkTarget::kBrowser},
      {"http://localhost:19027/", TLinkTarget::kBrowser},
      {"https://127.0.0.1:19027/", TLinkTarget::kBrowser},
      {"https://checkout.paystack.com/abc", TLinkTarget::kBrowser},
      {"https://wa.me/254700000000?text=Hi", TLinkTarget::kBrowser},
      {"mailto:desk@example.com", TLinkTarget::kBrowser},
      {"tel:+254700000000", TLinkTarget::kBrowser},
      // The desktop's opener would hand these to whatever program claims them, scripts included.
      {"file:///home/desk/run.desktop", TLinkTarget::kBlocked},
      {"ftp://example.com/file", TLinkTarget::kBlocked},
      {"vscode://open?x", TLinkTarget::kBlocked},
      {"http://", TLinkTarget::kBlocked},
      {"no scheme at all", TLinkTarget::kBlocked},
      {"", TLinkTarget::kBlocked},
  };
  for (const TCase& c : cases) EXPECT_EQ(ClassifyNavigation(c.target, kLocal), c.expected) << c.target;
}

TEST(IsSameOrigin, ComparesSchemeHostAndPortWithDefaultPorts) {
  EXPECT_TRUE(IsSameOrigin("http://127.0.0.1:19027/a", "http://127.0.0.1:19027/b?c"));
  // A missing port counts as the scheme's default, 80 for http and 443 for https, and host case is
  // ignored.
  EXPECT_TRUE(IsSameOrigin("http://club.local/", "http://CLUB.local:80/x"));
  EXPECT_TRUE(IsSameOrigin("https://club.local:443/", "https://club.local/"));
  EXPECT_FALSE(IsSameOrigin("http://club.local/", "https://club.local/"));
  EXPECT_FALSE(IsSameOrigin("http://127.0.0.1:19027/", "http://127.0.0.1:19028/"));
  // Equal text is not enough: addresses without a host have no origin to share, so even identical
  // ones must give false.
  EXPECT_FALSE(IsSameOrigin("file:///a", "file:///a"));
  EXPECT_FALSE(IsSameOrigin("", ""));
}

}  // namespace
