/*
 * Serves the embedded front-end files. Each file is stored Brotli-compressed and decoded on every
 * request. Request paths are mapped to table keys, with fallbacks to HTML pages. A MIME type is
 * picked by extension, or by sniffing the start of the content. resolve_request_path yields a key
 * present in the table, which get then decodes and content_type labels.
 */
#include "shell/assets.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

namespace vorrel::shell {

std::optional<Bytes> AssetTable::get(std::string_view path) const {
  auto it = files_.find(path);
  if (it == files_.end()) return std::nullopt;
  // Nothing is cached, so a repeated request pays the decode again.
  return brotli_decode(it->second);
}

std::vector<std::string> AssetTable::hashes(std::string_view page_path) const {
  // Starts from a copy of the shared script hashes, leaving the stored list untouched; an unknown
  // page gets just those.
  std::vector<std::string> out = script_hashes_;
  if (auto it = page_hashes_.find(page_path); it != page_hashes_.end())
    out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

std::optional<Bytes> brotli_decode(std::span<const std::uint8_t> stream) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> state(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!state) return std::nullopt;
  Bytes out;
  // All input is handed over at once, so the decoder stops either for a full chunk (loop again) or
  // at the end; running out of input means the stream is truncated.
  std::array<std::uint8_t, 64 * 1024> chunk;
  std::size_t avail_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  while (true) {
    std::size_t avail_out = chunk.size();
    std::uint8_t* next_out = chunk.data();
    BrotliDecoderResult r =
        BrotliDecoderDecompressStream(state.get(), &avail_in, &next_in, &avail_out, &next_out, nullptr);
    out.insert(out.end(), chunk.data(), next_out);
    // Bytes left after the stream's end also count as malformed.
    if (r == BROTLI_DECODER_RESULT_SUCCESS) return avail_in == 0 ? std::optional<Bytes>(std::move(out)) : std::nullopt;
    if (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) continue;
    return std::nullopt;  // an error, or input ended before the stream did
  }
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Malformed escapes stay as written.
std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Both hex digits must be present: "%4" at the end, or "%zz", is copied as is, while "%41"
    // becomes "A".
    if (s[i] == '%' && i + 2 < s.size() && hex_value(s[i + 1]) >= 0 && hex_value(s[i + 2]) >= 0) {
      out += static_cast<char>(hex_value(s[i + 1]) * 16 + hex_value(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool ends_with_ci(std::string_view s, std::string_view suffix) {
  if (s.size() < suffix.size()) return false;
  // Only the subject is lowercased, so suffixes must be given in lower case; "/LOGO.PNG" matches
  // ".png".
  return std::equal(suffix.begin(), suffix.end(), s.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
}

}  // namespace

std::string normalise_request_path(std::string_view request_path) {
  // "/docs%20x/" becomes "/docs%20x", then "/docs x", then "docs x", and returns "/docs x"; "/"
  // and "" both end as "/index.html". The slash is dropped before decoding, so an encoded trailing
  // "%2F" survives.
  if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
  std::string path = percent_decode(request_path);
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";
  return "/" + path;
}

std::optional<std::string> resolve_request_path(const AssetTable& table, std::string_view request_path) {
  std::string path = normalise_request_path(request_path);
  // For "/about" the candidates are "/about", "/about.html", "/about/index.html" and then
  // "/index.html", so any unmatched path falls back to the main page.
  for (std::string candidate : {path, path + ".html", path + "/index.html", std::string("/index.html")})
    if (table.list().count(candidate)) return candidate;
  return std::nullopt;
}

std::string content_type(std::string_view path, std::span<const std::uint8_t> content) {
  static constexpr std::pair<std::string_view, std::string_view> kByExtension[] = {
      {".html", "text/html"},      {".htm", "text/html"},        {".js", "text/javascript"},
      {".mjs", "text/javascript"}, {".css", "text/css"},         {".json", "application/json"},
      {".svg", "image/svg+xml"},   {".png", "image/png"},        {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},     {".gif", "image/gif"},        {".webp", "image/webp"},
      {".ico", "image/x-icon"},    {".woff2", "font/woff2"},     {".woff", "font/woff"},
      {".ttf", "font/ttf"},        {".txt", "text/plain"},       {".wasm", "application/wasm"},
  };
  for (auto [ext, type] : kByExtension)
    if (ends_with_ci(path, ext)) return std::string(type);
  // No known extension: a document that starts like HTML is served as one.
  std::string_view head(reinterpret_cast<const char*>(content.data()), std::min<std::size_t>(content.size(), 64));
  while (!head.empty() && std::isspace(static_cast<unsigned char>(head.front()))) head.remove_prefix(1);
  // At most 64 bytes are examined. After leading whitespace, up to 14 characters are lowercased,
  // exactly the length of "<!doctype html", so "  <HTML>" matches "<html".
  std::string lower;
  for (char c : head.substr(0, 14)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.starts_with("<!doctype html") || lower.starts_with("<html")) return "text/html";
  return "application/octet-stream";
}

}  // namespace vorrel::shell
