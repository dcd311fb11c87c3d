// The gate's route table against the club's: a club route the table misnames would be refused to every
// member of staff while staff access is on, and a name the club does not answer guards nothing.
#include <gtest/gtest.h>

#include <string>

#include "api/club_routes.h"
#include "suite/gateway/access_rules.h"

namespace {

TEST(AccessRules, EveryClubPathInTheTableIsOneTheClubAnswers) {
  for (const TAccessRule& rule : AccessRules()) {
    if (rule.path.starts_with("/api/zevaro/")) continue;
    const std::string path = std::string(rule.path) + (rule.path_is_prefix ? "GF-PAY-001" : "");
    EXPECT_TRUE(ClubRouteBodyLimit(rule.method, path).has_value()) << rule.method << " " << path;
  }
}

TEST(AccessRules, EveryClubRouteHasARowInTheTable) {
  ForEachClubRoute([](std::string_view method, std::string_view path, bool path_is_prefix) {
    const std::string example = std::string(path) + (path_is_prefix ? "GF-PAY-001" : "");
    EXPECT_NE(FindAccessRule(method, example), nullptr) << method << " " << example;
  });
}

}  // namespace
