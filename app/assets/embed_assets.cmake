# Turns a front-end build folder into the C++ asset table: every file one
# entry "/" + its relative path, stored as a Brotli stream (window 2^22),
# and the CSP source hash of each script over its uncompressed bytes.
#   cmake -DDIST=<folder> -DOUT=<file.cpp> -DBROTLI=<brotli> -DOPENSSL=<openssl> -P embed_assets.cmake
foreach(var DIST OUT BROTLI OPENSSL)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "embed_assets: ${var} not given")
  endif()
endforeach()

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${DIST} ${DIST}/*)
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "embed_assets: no files in ${DIST}")
endif()

set(arrays "")
set(entries "")
set(hashes "")
set(index 0)
foreach(rel IN LISTS files)
  set(src ${DIST}/${rel})
  set(tmp ${OUT}.part.br)
  execute_process(COMMAND ${BROTLI} --force --quality=11 --lgwin=22 --stdout ${src}
                  OUTPUT_FILE ${tmp} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "embed_assets: brotli failed on ${src}")
  endif()
  file(READ ${tmp} hex HEX)
  file(REMOVE ${tmp})
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 32 bytes keep the generated file readable in an editor.
  string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
  string(APPEND arrays "const std::uint8_t k${index}[] = {\n${bytes}\n};\n")
  string(APPEND entries "      {\"/${rel}\", {k${index}, sizeof k${index}}},\n")
  if(rel MATCHES "\\.m?js$")
    execute_process(COMMAND ${OPENSSL} dgst -sha256 -binary ${src}
                    COMMAND ${OPENSSL} base64 -A
                    OUTPUT_VARIABLE b64 OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT b64 MATCHES "^[A-Za-z0-9+/]+=*$")
      message(FATAL_ERROR "embed_assets: hashing ${src} failed")
    endif()
    string(APPEND hashes "      \"'sha256-${b64}'\",\n")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

set(text "// Generated from the front-end build by embed_assets.cmake; do not edit.
#include <cstdint>

#include \"shell/embedded_assets.h\"

namespace vorrel::shell {
namespace {
${arrays}}  // namespace

AssetTable embedded_assets() {
  return AssetTable(
      {
${entries}      },
      {
${hashes}      },
      {});
}

}  // namespace vorrel::shell
")
file(WRITE ${OUT}.new "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
