#pragma once
// A folder of the test's own, removed with all in it at the end.
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace vorrel::shell {

struct ScratchDir {
  std::filesystem::path path;
  ScratchDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "vorrel-test-XXXXXX").string();
    if (mkdtemp(templ.data())) path = templ;
  }
  ~ScratchDir() {
    if (!path.empty()) std::filesystem::remove_all(path);
  }
};

}  // namespace vorrel::shell
