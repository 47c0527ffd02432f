#include <gtest/gtest.h>

#include <set>

#include "shell/download_name.h"
#include "shell/runtime.h"

namespace vorrel::shell {
namespace {

TEST(DownloadName, NumbersBeforeTheLastExtension) {
  struct Case {
    const char* name;
    unsigned n;
    const char* expected;
  };
  const Case cases[] = {
      {"vorrel-calibration.json", 1, "vorrel-calibration (1).json"},
      {"vorrel-calibration.json", 12, "vorrel-calibration (12).json"},
      {"archive.tar.gz", 2, "archive.tar (2).gz"},
      {"README", 1, "README (1)"},
      {".profile", 1, ".profile (1)"},
      {"name.", 3, "name (3)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(numbered_name(c.name, c.n), c.expected);
  }
}

TEST(DownloadName, TakesTheFirstFreeNameAndNeverAnExistingOne) {
  struct Case {
    std::set<std::string> existing;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "/home/u/Downloads/vorrel-calibration.json"},
      {{"/home/u/Downloads/vorrel-calibration.json"}, "/home/u/Downloads/vorrel-calibration (1).json"},
      {{"/home/u/Downloads/vorrel-calibration.json", "/home/u/Downloads/vorrel-calibration (1).json"},
       "/home/u/Downloads/vorrel-calibration (2).json"},
      // A gap is filled: the first free number wins.
      {{"/home/u/Downloads/vorrel-calibration.json", "/home/u/Downloads/vorrel-calibration (2).json"},
       "/home/u/Downloads/vorrel-calibration (1).json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(free_download_path("/home/u/Downloads", "vorrel-calibration.json",
                                 [&](const std::string& p) { return c.existing.count(p) > 0; }),
              c.expected);
  }
  EXPECT_EQ(free_download_path("/tmp/dl/", "a.json", [](const std::string&) { return false; }), "/tmp/dl/a.json");
}

TEST(DownloadName, KeepsTheNameInsideTheDirectory) {
  struct Case {
    const char* suggested;
    const char* expected;
  };
  const Case cases[] = {
      {"vorrel-calibration.json", "vorrel-calibration.json"},
      {"../../.bashrc", ".._.._.bashrc"},
      {"/etc/passwd", "_etc_passwd"},
      {"", "download"},
      {".", "download"},
      {"..", "download"},
      {"setup sheet (final).json", "setup sheet (final).json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suggested);
    EXPECT_EQ(safe_download_name(c.suggested), c.expected);
  }
}

TEST(DownloadName, UsesTheDesktopsDownloadDirectoryOrHomeDownloads) {
  EXPECT_EQ(download_dir("/data/dl", "/home/u"), "/data/dl");
  EXPECT_EQ(download_dir("/data/dl/", "/home/u"), "/data/dl");
  EXPECT_EQ(download_dir(nullptr, "/home/u"), "/home/u/Downloads");
  EXPECT_EQ(download_dir("", "/home/u/"), "/home/u/Downloads");
}

// The navigation guard saves these instead of refusing them.
TEST(DownloadName, KnowsThePagesOwnInMemoryFiles) {
  EXPECT_TRUE(is_app_blob_uri("blob:vorrel://localhost/cfb457e5-1f76-44a1-ac5e-e82d2f558da5"));
  EXPECT_FALSE(is_app_blob_uri("blob:https://example.com/cfb457e5"));
  EXPECT_FALSE(is_app_blob_uri("blob:null/cfb457e5"));
  EXPECT_FALSE(is_app_blob_uri("vorrel://localhost/index.html"));
  EXPECT_FALSE(is_app_blob_uri("blob:"));
  EXPECT_FALSE(is_app_blob_uri(nullptr));
}

}  // namespace
}  // namespace vorrel::shell
