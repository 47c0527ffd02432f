#pragma once
// The shell's built-in commands as builtins.cpp implements them; the access
// tables list the same names.
#include <string>
#include <vector>

namespace vorrel::shell {

// Every implemented command by its built-in name ("shell:window|title").
std::vector<std::string> implemented_builtins();

}  // namespace vorrel::shell
