/*
 * Tests how a download gets its file name. safe_download_name keeps a suggested name inside one
 * folder, and fitted_name and numbered_name cut it to 255 bytes at whole UTF-8 characters.
 * free_download_path tries the fitted name first, then numbered ones, and asks a caller-given
 * predicate whether each full path is taken. download_dir chooses the folder, and is_app_blob_uri
 * recognises the page's own blob addresses.
 */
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
  // The number goes before the last dot only, so "archive.tar.gz" keeps ".gz". A leading dot is no
  // extension, so ".profile" gets its number at the end. A trailing dot is an empty extension, and
  // it stays after the number.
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

// Returns s repeated n times, and an empty string when n is zero or negative.
std::string times(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Whole characters only: no byte of a multi-byte character left dangling.
bool is_whole_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte decides the length: below 0x80 is one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four. Any other lead byte, such as a continuation byte, counts as broken.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // A character whose bytes run past the end of the string is dangling.
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

TEST(DownloadName, LongNamesAreCutAtACharacterKeepingExtensionAndNumber) {
  struct Case {
    const char* label;
    std::string name;
    unsigned n;  // 0: the name itself, else "name (n).ext"
    std::string expected;
  };
  const std::size_t max = 255;
  // Worked sizes: 251 "a" plus ".json" is 256 bytes, so one "a" goes. An e-acute is 2 bytes, so
  // 250 bytes of room hold 125 of them, and " (1)" takes 4 bytes more, leaving room for 123. With
  // the pickup emoji, a 252-byte extension leaves 3 bytes for the stem, too few for the 4-byte
  // character. The stem then becomes "download", and the extension is cut to 255 − 9 = 246 bytes.
  const Case cases[] = {
      {"short names stay", "vorrel-calibration.json", 0, "vorrel-calibration.json"},
      {"exactly the limit stays", times("a", max - 5) + ".json", 0, times("a", max - 5) + ".json"},
      {"one byte over", times("a", max - 4) + ".json", 0, times("a", max - 5) + ".json"},
      {"135 e-acute, no extension", times("é", 135), 0, times("é", max / 2)},
      {"135 e-acute with .json", times("é", 135) + ".json", 0, times("é", (max - 5) / 2) + ".json"},
      {"numbered keeps number and extension", times("é", 135) + ".json", 1, times("é", (max - 9) / 2) + " (1).json"},
      {"two-digit number", times("a", 300) + ".json", 12, times("a", max - 10) + " (12).json"},
      {"three-byte characters", times("€", 100) + ".json", 0, times("€", (max - 5) / 3) + ".json"},
      {"four-byte characters", times("🛻", 70) + ".json", 0, times("🛻", (max - 5) / 4) + ".json"},
      {"an extension too long to keep is cut as the name", "a." + times("x", 300), 0, "a." + times("x", max - 2)},
      {"a hidden file's dot is no extension", "." + times("b", 300), 1, "." + times("b", max - 5) + " (1)"},
      // Not the extension alone, a hidden file: the extension is cut to make room.
      {"a first character wider than the room left takes the unnamed download's name", "🛻." + times("x", 251), 0,
       "download." + times("x", 246)},
      {"the same with a number", "🛻." + times("x", 247), 1, "download (1)." + times("x", 242)},
      {"the same with an extension cut at a character", "€." + times("é", 126), 0, "download." + times("é", 123)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each result must also stay within 255 bytes and end on a whole character.
    std::string got = c.n ? numbered_name(c.name, c.n) : fitted_name(c.name);
    EXPECT_EQ(got, c.expected);
    EXPECT_LE(got.size(), max);
    EXPECT_TRUE(is_whole_utf8(got));
  }
  // The free name is looked for among fitted names, so a long name that is
  // taken gets its number within the limit too.
  std::string name = times("é", 135) + ".json";
  // The predicate marks only the fitted name as taken, so the first free candidate is number 1.
  // That candidate is cut so that " (1).json" still fits.
  std::string first = "/d/" + fitted_name(name);
  EXPECT_EQ(free_download_path("/d", name, [&](const std::string& p) { return p == first; }),
            "/d/" + numbered_name(name, 1));
}

TEST(DownloadName, TakesTheFirstFreeNameAndNeverAnExistingOne) {
  struct Case {
    std::set<std::string> existing;
    const char* expected;
  };
  // Each set lists the paths already present; the predicate looks paths up in it.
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
  // A trailing slash on the folder is not doubled in the result.
  EXPECT_EQ(free_download_path("/tmp/dl/", "a.json", [](const std::string&) { return false; }), "/tmp/dl/a.json");
}

TEST(DownloadName, KeepsTheNameInsideTheDirectory) {
  struct Case {
    const char* suggested;
    const char* expected;
  };
  // Slashes become underscores, so "../../.bashrc" is one harmless name inside the folder. An
  // empty name, "." and ".." all become "download". Spaces and brackets pass through unchanged.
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
  // A given desktop folder wins, with its trailing slash dropped. A null or empty one falls back
  // to home plus "/Downloads", again without a doubled slash.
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
