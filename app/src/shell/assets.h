#pragma once
// The front-end files embedded in the executable, each kept as a Brotli
// stream and decoded only when the window asks for it.
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorrel::shell {

using Bytes = std::vector<std::uint8_t>;

class AssetTable {
 public:
  // path: "/" + the file's path in the build folder; stored: its Brotli stream.
  using FileMap = std::map<std::string, std::span<const std::uint8_t>, std::less<>>;

  AssetTable() = default;
  AssetTable(FileMap files, std::vector<std::string> script_hashes,
             std::map<std::string, std::vector<std::string>, std::less<>> page_hashes)
      : files_(std::move(files)),
        script_hashes_(std::move(script_hashes)),
        page_hashes_(std::move(page_hashes)) {}

  // The decoded content under exactly this path; nothing when absent or
  // when the stored stream does not decode.
  std::optional<Bytes> get(std::string_view path) const;
  const FileMap& list() const { return files_; }
  // Content-security-policy source hashes for a page: the script hashes
  // followed by the page's own.
  std::vector<std::string> hashes(std::string_view page_path) const;

 private:
  FileMap files_;
  std::vector<std::string> script_hashes_;
  std::map<std::string, std::vector<std::string>, std::less<>> page_hashes_;
};

// Decodes one whole Brotli stream; nothing when it is malformed or truncated.
std::optional<Bytes> brotli_decode(std::span<const std::uint8_t> stream);

// The table key a request path names: one trailing "/" dropped, percent
// escapes decoded, one leading "/" dropped, "index.html" when nothing is
// left, then "/" put back in front.
std::string normalise_request_path(std::string_view request_path);

// The entry a request is answered with: the normalised path, else that path
// with ".html", else with "/index.html", else "/index.html"; nothing when
// even the page is missing.
std::optional<std::string> resolve_request_path(const AssetTable& table, std::string_view request_path);

// The MIME type by file extension, falling back to the content for files
// without a known one.
std::string content_type(std::string_view path, std::span<const std::uint8_t> content);

}  // namespace vorrel::shell
