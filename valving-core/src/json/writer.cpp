/*
 * Formats numbers, booleans and strings as JSON text appended to a caller's buffer. Floats go
 * through a shortest-digits scientific form, which is then laid out in plain or exponent notation.
 */
#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace valving::json {

void append_float_text(std::string& out, double value) {
  // Built in a local buffer and appended once: this is the writer's hot path.
  char text[48];
  char* w = text;
  // The sign is written once and the rest is formatted from the magnitude, which also gives -0.0
  // its minus.
  if (std::signbit(value)) {
    *w++ = '-';
    value = -value;
  }
  if (value == 0.0) {
    out.append(text, w);
    out.append("0.0");
    return;
  }
  // Scientific to_chars gives the shortest digits that read back to the same
  // double, nearest the exact value among them: "d[.ddd]e±XX".
  char sci[32];
  const char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
  const char* e = sci;
  while (*e != 'e') ++e;
  // Strips the point, leaving only the significant digits. Example: 2.54e-02 gives 254 and
  // exponent -2.
  char digits[24];
  int n = 0;
  for (const char* p = sci; p < e; ++p)
    if (*p != '.') digits[n++] = *p;
  int exponent = 0;
  // Reads the exponent's digits after the 'e' and its sign, then applies the sign.
  for (const char* p = e + 2; p < end; ++p) exponent = exponent * 10 + (*p - '0');
  if (e[1] == '-') exponent = -exponent;

  if (exponent >= -5 && exponent <= 15) {
    if (exponent < 0) {
      *w++ = '0';
      *w++ = '.';
      // For 0.0254 this writes "0.", then one zero (-(-2)-1), then 254.
      for (int z = 0; z < -exponent - 1; ++z) *w++ = '0';
      for (int k = 0; k < n; ++k) *w++ = digits[k];
    } else if (n > exponent + 1) {
      // 123.45 (digits 12345, exponent 2) splits after three digits.
      for (int k = 0; k <= exponent; ++k) *w++ = digits[k];
      *w++ = '.';
      for (int k = exponent + 1; k < n; ++k) *w++ = digits[k];
    } else {
      // Example 1.0: one digit and exponent 0, so no zeros are padded and ".0" is added. 1e15 pads
      // fifteen zeros.
      for (int k = 0; k < n; ++k) *w++ = digits[k];
      for (int z = n; z <= exponent; ++z) *w++ = '0';
      *w++ = '.';
      *w++ = '0';
    }
  } else {
    *w++ = digits[0];
    if (n > 1) {
      *w++ = '.';
      for (int k = 1; k < n; ++k) *w++ = digits[k];
    }
    *w++ = 'e';
    *w++ = exponent < 0 ? '-' : '+';
    // The exponent is written without padding, so 2e-6 stays "2e-6".
    w = std::to_chars(w, text + sizeof text, std::abs(exponent)).ptr;
  }
  out.append(text, w);
}

void write_f64(std::string& out, double value) {
  // NaN and infinities have no JSON number form.
  if (!std::isfinite(value)) {
    out.append("null");
    return;
  }
  append_float_text(out, value);
}

void write_u64(std::string& out, std::uint64_t value) {
  // 24 bytes hold the 20 characters of the longest 64-bit value, including a minus sign.
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void write_i64(std::string& out, std::int64_t value) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, res.ptr);
}

void write_bool(std::string& out, bool value) { out.append(value ? "true" : "false"); }

void write_string(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  const char* run = text.data();
  const char* end = text.data() + text.size();
  for (const char* p = run; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(run, p);
    run = p + 1;
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case 0x08: out.append("\\b"); break;
      case 0x09: out.append("\\t"); break;
      case 0x0A: out.append("\\n"); break;
      case 0x0C: out.append("\\f"); break;
      case 0x0D: out.append("\\r"); break;
      default:
        out.append("\\u00");
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
    }
  }
  out.append(run, end);
  out.push_back('"');
}

}  // namespace valving::json
