#include "json/value.h"

#include <algorithm>

#include "json/text_reader.h"
#include "json/writer.h"

namespace valving::json {

Value Value::boolean(bool b) {
  Value v;
  v.kind_ = Kind::Bool;
  v.bool_ = b;
  return v;
}

Value Value::uint(std::uint64_t u) {
  Value v;
  v.kind_ = Kind::UInt;
  v.uint_ = u;
  return v;
}

Value Value::neg_int(std::int64_t i) {
  Value v;
  v.kind_ = Kind::NegInt;
  v.int_ = i;
  return v;
}

Value Value::number(double d) {
  Value v;
  v.kind_ = Kind::Float;
  v.float_ = d;
  return v;
}

Value Value::string(std::string s) {
  Value v;
  v.kind_ = Kind::String;
  v.str_ = std::move(s);
  return v;
}

Value Value::array(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::Array;
  v.items_ = std::move(items);
  return v;
}

Value Value::object(std::vector<Member> members) {
  // Stable, so that of equal keys the one given last ends up last: it wins.
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.first < b.first; });
  std::vector<Member> unique;
  unique.reserve(members.size());
  for (auto& m : members) {
    if (!unique.empty() && unique.back().first == m.first) unique.back() = std::move(m);
    else unique.push_back(std::move(m));
  }
  Value v;
  v.kind_ = Kind::Object;
  v.members_ = std::move(unique);
  return v;
}

const Value* Value::find(std::string_view key) const {
  if (kind_ != Kind::Object) return nullptr;
  auto it = std::lower_bound(members_.begin(), members_.end(), key,
                             [](const Member& m, std::string_view k) { return m.first < k; });
  if (it == members_.end() || it->first != key) return nullptr;
  return &it->second;
}

namespace {

bool parse_into(TextReader& r, Value& out) {
  const int c = r.peek_ws();
  switch (c) {
    case TextReader::kEnd: return r.fail_peek("EOF while parsing a value");
    case 'n':
      r.bump();
      if (!r.parse_ident("ull")) return false;
      out = Value::null();
      return true;
    case 't':
      r.bump();
      if (!r.parse_ident("rue")) return false;
      out = Value::boolean(true);
      return true;
    case 'f':
      r.bump();
      if (!r.parse_ident("alse")) return false;
      out = Value::boolean(false);
      return true;
    case '"': {
      r.bump();
      std::string s;
      if (!r.parse_string(s)) return false;
      out = Value::string(std::move(s));
      return true;
    }
    case '[': {
      if (!r.enter()) return false;
      r.bump();
      std::vector<Value> items;
      bool first = true, has = false;
      for (;;) {
        if (!r.seq_next(first, has)) return false;
        if (!has) break;
        items.emplace_back();
        if (!parse_into(r, items.back())) return false;
      }
      r.leave();
      if (!r.seq_end()) return false;
      out = Value::array(std::move(items));
      return true;
    }
    case '{': {
      if (!r.enter()) return false;
      r.bump();
      std::vector<Value::Member> members;
      std::string scratch;
      bool first = true, has = false;
      for (;;) {
        std::string_view key;
        if (!r.map_next_key(first, has, key, scratch)) return false;
        if (!has) break;
        members.emplace_back(std::string(key), Value());
        if (!r.map_colon() || !parse_into(r, members.back().second)) return false;
      }
      r.leave();
      if (!r.map_end()) return false;
      out = Value::object(std::move(members));
      return true;
    }
    default:
      if (c == '-' || (c >= '0' && c <= '9')) {
        Number n;
        if (!r.parse_number(n)) return false;
        switch (n.kind) {
          case Number::Kind::UInt: out = Value::uint(n.u); break;
          case Number::Kind::NegInt: out = Value::neg_int(n.i); break;
          case Number::Kind::Float: out = Value::number(n.d); break;
        }
        return true;
      }
      return r.fail_peek("expected value");
  }
}

}  // namespace

Result<Value> parse(std::string_view text) {
  TextReader r(text);
  Value v;
  if (!parse_into(r, v)) return r.error();
  if (r.peek_ws() != TextReader::kEnd) {
    r.fail_peek("trailing characters");
    return r.error();
  }
  return v;
}

void write_value(const Value& value, std::string& out) {
  switch (value.kind()) {
    case Value::Kind::Null: out.append("null"); return;
    case Value::Kind::Bool: write_bool(out, value.as_bool()); return;
    case Value::Kind::UInt: write_u64(out, value.as_uint()); return;
    case Value::Kind::NegInt: write_i64(out, value.as_neg_int()); return;
    case Value::Kind::Float: write_f64(out, value.as_float()); return;
    case Value::Kind::String: write_string(out, value.as_string()); return;
    case Value::Kind::Array: {
      out.push_back('[');
      bool first = true;
      for (const Value& item : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        write_value(item, out);
      }
      out.push_back(']');
      return;
    }
    case Value::Kind::Object: {
      out.push_back('{');
      bool first = true;
      for (const auto& [key, member] : value.members()) {
        if (!first) out.push_back(',');
        first = false;
        write_string(out, key);
        out.push_back(':');
        write_value(member, out);
      }
      out.push_back('}');
      return;
    }
  }
}

}  // namespace valving::json
