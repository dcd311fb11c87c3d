// Version order, the file digest, and the download size cap an update relies on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "suite/services/outbound_http.h"
#include "suite/services/updates/file_sha256.h"
#include "suite/services/updates/version_compare.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace {

struct TVersionCase {
  const char* a;
  const char* b;
  int expected;
};

TEST(CompareVersionsTest, OrdersByTheFirstThreeNumericParts) {
  const TVersionCase cases[] = {
      {"v1.10.0", "1.9.9", 1},
      {"1.2", "1.2.0", 0},
      {"1.2.0.5", "1.2.0", 0},
      {"2.x", "2.0", 0},
      {"1.2.1", "1.2.0", 1},
      {"1.2.0", "1.3", -1},
      {" V1.3.0 ", "1.2.9", 1},
      {"01.02.03", "1.2.3", 0},
      // A part that is not all digits counts as 0, so a pre-release is no newer than its release.
      {"1.2.0-beta", "1.2.0", 0},
      {"1.3.0-beta", "1.2.0", 1},
      // Too long for any integer type: compared by value, never wrapped round into something small.
      {"99999999999999999999.1", "1.2.0", 1},
      {"99999999999999999999.1", "99999999999999999998.5", 1},
      {"18446744073709551616", "18446744073709551615", 1},
      {"", "1.2.0", -1},
      {"", "0", 0},
      {"garbage", "0.0.0", 0},
      // Consecutive separators count as one; blanks separate too.
      {"1..2", "1.2.0", 0},
      {"1 2 3", "1.2.3", 0},
      {"-1.0.0", "0.0.0", 0},
  };
  for (const TVersionCase& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    EXPECT_EQ(CompareVersions(c.b, c.a), -c.expected) << c.b << " vs " << c.a;
  }
}

TEST(FileSha256Test, DigestsTheBytesAndIsEmptyForAMissingFile) {
  TTempDir dir;
  const auto path = dir.Path() / "file.bin";
  std::ofstream(path, std::ios::binary) << "abc";
  EXPECT_EQ(FileSha256(path), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Larger than one read, with a zero byte in it.
  std::string big(200000, 'x');
  big[100] = '\0';
  std::ofstream(path, std::ios::binary | std::ios::trunc) << big;
  EXPECT_EQ(FileSha256(path), "afacbfa9dfdc747e83da48b9bb861891c2a3f910d360f061383316b853ce3d81");
  EXPECT_EQ(FileSha256(dir.Path() / "missing.bin"), "");
}

TEST(DownloadLimitTest, ABodyBeyondTheByteLimitFailsTheDownload) {
  TFakeHttpServer server([](const TReceivedRequest& request) {
    return TCannedReply{200, std::string(request.target == "/big" ? 5000 : 1000, 'z')};
  });
  TOutboundHttpLimits limits;
  limits.download_bytes = 1000;
  const TOutboundHttp http(TUrlMap{}, limits);
  TTempDir dir;
  EXPECT_FALSE(http.Download(server.Url("/big"), dir.Path() / "big.bin"));
  EXPECT_TRUE(http.Download(server.Url("/exact"), dir.Path() / "exact.bin"));
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "exact.bin"), 1000u);
}

}  // namespace
