/*
 * Checks the parser purely through the structure it returns: an empty error text means the
 * arguments were accepted.
 */
#include <gtest/gtest.h>

#include "vendor_service/app/command_line.h"

TEST(CommandLine, DefaultsAndOptions) {
  const TCommandLine defaults = ParseCommandLine({});
  EXPECT_TRUE(defaults.error.empty());
  EXPECT_EQ(defaults.config.bind, "127.0.0.1");
  EXPECT_EQ(defaults.config.port, 19080);
  EXPECT_EQ(PublicUrlOf(defaults.config), "http://127.0.0.1:19080");

  // Mixes both spellings, a value as its own argument and one joined by an equals sign. The
  // explicit public URL must win over the one otherwise built from address and port.
  const TCommandLine line = ParseCommandLine({"--bind", "0.0.0.0", "--port=8080", "--data-dir", "/srv/v",
                                              "--public-url", "https://vendor.example.test", "--vault-max-backups",
                                              "3"});
  EXPECT_TRUE(line.error.empty()) << line.error;
  EXPECT_EQ(line.config.port, 8080);
  EXPECT_EQ(line.config.data_dir, "/srv/v");
  EXPECT_EQ(PublicUrlOf(line.config), "https://vendor.example.test");
  EXPECT_EQ(line.config.vault.backups_per_identity, 3u);
}

TEST(CommandLine, RefusesTheTokenAndUnusableValues) {
  const TCommandLine token = ParseCommandLine({"--admin-token", "secret-value"});
  EXPECT_FALSE(token.error.empty());
  EXPECT_EQ(token.error.find("secret-value"), std::string::npos) << "the refusal must not echo the token";
  EXPECT_FALSE(ParseCommandLine({"--admin-token=secret-value"}).error.empty());
  // Covers a port on either side of 1 to 65535, an option lacking its value, a URL that is not
  // HTTP, a zero count and an unknown option.
  for (const std::vector<std::string>& bad :
       {std::vector<std::string>{"--port", "0"}, {"--port", "70000"}, {"--port"}, {"--public-url", "ftp://x"},
        {"--vault-max-backups", "0"}, {"--colour"}}) {
    EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad[0];
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}
