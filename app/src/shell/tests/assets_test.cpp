/*
 * Tests how request paths are normalised and then resolved with fallbacks, and how content types
 * are picked. It checks that brotli_decode refuses bad streams. It also checks that the embedded
 * table matches the front-end build folder, including the page's script hashes. list() gives each
 * entry's stored compressed bytes, and get() gives the decoded ones.
 */
#include <glib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "shell/assets.h"
#include "shell/embedded_assets.h"

namespace vorrel::shell {
namespace {

namespace fs = std::filesystem;

Bytes read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns a CSP source expression. A 32-byte SHA-256 digest is 44 base64 characters, and with
// "'sha256-" and the closing quote the string is 53 long, the length checked on each hash below.
std::string csp_hash(const Bytes& content) {
  GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(sum, content.data(), static_cast<gssize>(content.size()));
  guint8 digest[32];
  gsize len = sizeof digest;
  g_checksum_get_digest(sum, digest, &len);
  g_checksum_free(sum);
  gchar* b64 = g_base64_encode(digest, len);
  std::string out = std::string("'sha256-") + b64 + "'";
  g_free(b64);
  return out;
}

// A missing leading slash is added and one trailing slash is dropped, and an empty result means
// /index.html. Well-formed percent escapes are decoded after the slash handling, so "/%2F" becomes
// "//", while malformed ones stay as written.
TEST(RequestPath, Normalises) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"//", "/index.html"},
      {"///", "//"},  // one trailing and one leading slash dropped, nothing more
      {"/index.html", "/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/assets/app.js/", "/assets/app.js"},
      {"assets/app.js", "/assets/app.js"},
      {"/a%20b.css", "/a b.css"},
      {"/%61ssets/x", "/assets/x"},
      {"/bad%2", "/bad%2"},
      {"/bad%zz", "/bad%zz"},
      {"/%2F", "//"},
  };
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(normalise_request_path(in), out);
  }
}

// The cases show the order: the exact key, then the key with ".html", then the folder's
// "/index.html", and last the root "/index.html". With no root page, an unmatched path yields
// nullopt. Every entry shares one page's bytes because only the keys matter.
TEST(RequestPath, FallsBackInOrder) {
  const AssetTable real = embedded_assets();
  auto page = real.list().at("/index.html");
  AssetTable table({{"/index.html", page}, {"/about.html", page}, {"/docs/index.html", page}, {"/docs", page}},
                   {}, {});
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/index.html"},
      {"/about", "/about.html"},
      {"/about.html", "/about.html"},
      {"/docs", "/docs"},
      {"/docs/", "/docs"},
      {"/docs/index", "/docs/index.html"},
      {"/missing.js", "/index.html"},
      {"/deep/missing/path", "/index.html"},
  };
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(resolve_request_path(table, in), out);
  }
  // With both present, the ".html" form comes before the folder's page.
  AssetTable both({{"/index.html", page}, {"/guide.html", page}, {"/guide/index.html", page}}, {}, {});
  EXPECT_EQ(resolve_request_path(both, "/guide"), "/guide.html");
  EXPECT_EQ(resolve_request_path(both, "/guide/"), "/guide.html");
  AssetTable no_page({{"/about.html", page}}, {}, {});
  EXPECT_EQ(resolve_request_path(no_page, "/missing"), std::nullopt);
  EXPECT_EQ(resolve_request_path(no_page, "/about"), "/about.html");
}

// Extensions match regardless of case. Without one, content starting (after spaces) with a doctype
// or an html tag counts as HTML, and anything else, empty content included, is binary.
TEST(ContentType, FollowsExtensionThenContent) {
  auto bytes = [](std::string_view s) { return Bytes(s.begin(), s.end()); };
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"/index.html", "", "text/html"},
      {"/assets/index-abc.js", "", "text/javascript"},
      {"/assets/index-abc.css", "", "text/css"},
      {"/INDEX.HTML", "", "text/html"},
      {"/x.json", "", "application/json"},
      {"/icon.svg", "", "image/svg+xml"},
      {"/font.woff2", "", "font/woff2"},
      {"/noext", "  <!DOCTYPE html><html>", "text/html"},
      {"/noext", "<html lang=en>", "text/html"},
      {"/noext", "\x89PNG", "application/octet-stream"},
      {"/noext", "", "application/octet-stream"},
  };
  for (auto [path, content, type] : cases) {
    SCOPED_TRACE(path + std::string(" ") + content);
    EXPECT_EQ(content_type(path, bytes(content)), type);
  }
}

TEST(Brotli, RejectsCorruptAndTruncatedStreams) {
  auto stored = embedded_assets().list().at("/index.html");
  ASSERT_TRUE(brotli_decode(stored));
  // A stream cut in half, or one followed by an extra byte, must fail rather than give partial
  // output.
  EXPECT_FALSE(brotli_decode(stored.first(stored.size() / 2)));
  Bytes garbage(stored.begin(), stored.end());
  garbage.push_back(0);  // bytes after the stream's end
  EXPECT_FALSE(brotli_decode(garbage));
  Bytes noise = {0xff, 0xff, 0xff, 0xff, 0x00, 0x11};
  EXPECT_FALSE(brotli_decode(noise));
}

// The table holds exactly the build folder, each file decoding to its bytes.
TEST(EmbeddedAssets, MatchTheFrontEndBuild) {
  const fs::path dist = VORREL_UI_DIST;
  const AssetTable table = embedded_assets();
  std::size_t files = 0;
  std::vector<std::string> expected_hashes;
  for (const auto& entry : fs::recursive_directory_iterator(dist)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    // For example, dist/assets/app.js becomes the key "/assets/app.js".
    std::string key = "/" + entry.path().lexically_relative(dist).generic_string();
    SCOPED_TRACE(key);
    Bytes on_disk = read_file(entry.path());
    std::optional<Bytes> decoded = table.get(key);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(*decoded, on_disk);
    // The stored form may exceed the file by at most 15 bytes, which bounds what compression adds
    // to files that do not shrink.
    EXPECT_LT(table.list().at(key).size(), on_disk.size() + 16);
    if (key.ends_with(".js")) expected_hashes.push_back(csp_hash(on_disk));
  }
  // Equal counts, with every file found above, mean the table holds nothing beyond the build
  // folder.
  EXPECT_EQ(table.list().size(), files);
  std::vector<std::string> hashes = table.hashes("/index.html");
  std::sort(hashes.begin(), hashes.end());
  std::sort(expected_hashes.begin(), expected_hashes.end());
  EXPECT_EQ(hashes, expected_hashes);
  for (const std::string& h : hashes) EXPECT_EQ(h.size(), 53u);
  EXPECT_EQ(table.get("/not/there"), std::nullopt);
}

// The page's script and stylesheet references name entries of the table.
TEST(EmbeddedAssets, PageReferencesResolve) {
  const AssetTable table = embedded_assets();
  std::optional<Bytes> page = table.get("/index.html");
  ASSERT_TRUE(page);
  std::string html(page->begin(), page->end());
  // Captures absolute src and href values only, so relative references go unchecked.
  std::regex ref(R"re((?:src|href)="(/[^"]+)")re");
  int found = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), ref); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1];
    if (target.ends_with(".js") || target.ends_with(".css")) {
      SCOPED_TRACE(target);
      EXPECT_TRUE(table.list().count(target));
      ++found;
    }
  }
  EXPECT_GE(found, 1);
}

}  // namespace
}  // namespace vorrel::shell
