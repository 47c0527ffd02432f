#pragma once
// Where a download started by the page is saved: the rules without the file
// system, so they can be checked on their own.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vorrel::shell {

// The page's suggested name as one plain file name: a slash cannot lead out
// of the download directory, and a name that is empty, "." or ".." becomes
// "download".
std::string safe_download_name(std::string_view suggested);

// The longest file name the usual file systems take, in bytes.
inline constexpr std::size_t kMaxDownloadNameBytes = 255;

// name cut to kMaxDownloadNameBytes at a UTF-8 character boundary; the cut
// falls before the last extension, which is kept. A name part cut to
// nothing becomes "download", as an unnamed download is called.
std::string fitted_name(std::string_view name);

// "name (n).ext": the number goes before the last extension; a leading dot
// (a hidden file's name) is no extension. Cut like fitted_name, so the
// number and the extension stay whole.
std::string numbered_name(std::string_view name, unsigned n);

// The first of name, "name (1).ext", "name (2).ext", ... (each fitted) in
// dir that `taken` says is free. dir is used as given, without a trailing slash.
std::string free_download_path(std::string_view dir, std::string_view name,
                               const std::function<bool(const std::string&)>& taken);

// The directory downloads go to: the user's download directory as the
// desktop names it, or home/Downloads, the usual default, when it names none.
std::string download_dir(const char* special_download_dir, std::string_view home);

}  // namespace vorrel::shell
