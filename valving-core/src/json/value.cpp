/*
 * Builds, copies, frees, parses and writes the tagged JSON node. Each factory sets the tag and
 * payload, and keeps an empty string, array or object as a null pointer. The copy constructor
 * clones heap payloads deeply, a move takes the pointer and leaves its source null, and release
 * frees by tag. parse_into pulls tokens from a TextReader recursively, counting depth around each
 * container, and hands the collected entries to the factories. Because object() sorts and
 * deduplicates members, find can binary-search them and write_value emits keys in sorted order.
 */
#include "json/value.h"

#include <algorithm>

#include "json/text_reader.h"
#include "json/writer.h"

namespace valving::json {

// The point of the tagged node: a number costs 16 bytes of tree.
static_assert(sizeof(Value) == 16);

Value Value::boolean(bool b) {
  Value v;
  v.kind_ = Kind::Bool;
  v.bits_.b = b;
  return v;
}

Value Value::uint(std::uint64_t u) {
  Value v;
  v.kind_ = Kind::UInt;
  v.bits_.u = u;
  return v;
}

Value Value::neg_int(std::int64_t i) {
  Value v;
  v.kind_ = Kind::NegInt;
  v.bits_.i = i;
  return v;
}

Value Value::number(double d) {
  Value v;
  v.kind_ = Kind::Float;
  v.bits_.d = d;
  return v;
}

Value Value::string(std::string s) {
  Value v;
  v.kind_ = Kind::String;
  // An empty string allocates nothing. as_string answers a shared empty string for the null
  // pointer, so reading it back gives the same text.
  v.bits_.str = s.empty() ? nullptr : new std::string(std::move(s));
  return v;
}

Value Value::array(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::Array;
  v.bits_.items = items.empty() ? nullptr : new std::vector<Value>(std::move(items));
  return v;
}

Value Value::object(std::vector<Member> members) {
  // Stable, so that of equal keys the one given last ends up last: it wins.
  std::stable_sort(members.begin(), members.end(),
                   [](const Member& a, const Member& b) { return a.first < b.first; });
  // Of each run of equal keys only the last stays; done in place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < members.size(); ++i) {
    // Example: keys b, a, b2 (b2 equal to b) sort to a, b, b2. a is kept in slot 0 and b in slot
    // 1, then b2 overwrites slot 1, so kept is 2 and the object ends as a, b2.
    if (kept > 0 && members[kept - 1].first == members[i].first) members[kept - 1] = std::move(members[i]);
    else if (kept++ != i) members[kept - 1] = std::move(members[i]);
  }
  members.erase(members.begin() + static_cast<std::ptrdiff_t>(kept), members.end());
  Value v;
  v.kind_ = Kind::Object;
  v.bits_.members = members.empty() ? nullptr : new std::vector<Member>(std::move(members));
  return v;
}

// Copies tag and bits first, then replaces any owned pointer with a fresh deep copy, so the two
// nodes never share storage.
Value::Value(const Value& other) : kind_(other.kind_), bits_(other.bits_) {
  switch (kind_) {
    case Kind::String:
      if (bits_.str != nullptr) bits_.str = new std::string(*bits_.str);
      break;
    case Kind::Array:
      if (bits_.items != nullptr) bits_.items = new std::vector<Value>(*bits_.items);
      break;
    case Kind::Object:
      if (bits_.members != nullptr) bits_.members = new std::vector<Member>(*bits_.members);
      break;
    default: break;
  }
}

Value& Value::operator=(const Value& other) {
  // Builds the copy before touching this node, then moves it in. If copying throws, this node is
  // left as it was.
  if (this != &other) *this = Value(other);
  return *this;
}

Value& Value::operator=(Value&& other) noexcept {
  if (this != &other) {
    // Detached first: other may live inside what this node owns.
    const Kind kind = other.kind_;
    const Bits bits = other.bits_;
    other.kind_ = Kind::Null;
    // The source is marked null before anything is freed, so its destructor frees nothing and
    // release cannot pull storage from under a source held inside this node.
    release();
    kind_ = kind;
    bits_ = bits;
  }
  return *this;
}

void Value::release() noexcept {
  switch (kind_) {
    case Kind::String: delete bits_.str; break;
    case Kind::Array: delete bits_.items; break;
    case Kind::Object: delete bits_.members; break;
    default: break;
  }
  kind_ = Kind::Null;
}

const std::string& Value::as_string() const {
  static const std::string empty;
  return kind_ == Kind::String && bits_.str != nullptr ? *bits_.str : empty;
}

const std::vector<Value>& Value::items() const {
  static const std::vector<Value> empty;
  return kind_ == Kind::Array && bits_.items != nullptr ? *bits_.items : empty;
}

const std::vector<Value::Member>& Value::members() const {
  static const std::vector<Member> empty;
  return kind_ == Kind::Object && bits_.members != nullptr ? *bits_.members : empty;
}

const Value* Value::find(std::string_view key) const {
  if (kind_ != Kind::Object || bits_.members == nullptr) return nullptr;
  const std::vector<Member>& members = *bits_.members;
  // Relies on object() having sorted the members by key, so lower_bound finds the first key not
  // less than the one asked for.
  auto it = std::lower_bound(members.begin(), members.end(), key,
                             [](const Member& m, std::string_view k) { return m.first < k; });
  if (it == members.end() || it->first != key) return nullptr;
  return &it->second;
}

namespace {

// Entries a container takes in by doubling before the rest of its text is
// counted and room made for all of it at once: a doubling step holds the
// old and the new storage side by side, up to three times the entries.
constexpr std::size_t kCountAheadFrom = 4096;

// Called before each entry is added (the reader is past that entry's
// comma, so the count ahead is of the entries after it).
template <class T>
void reserve_ahead(const TextReader& r, std::vector<T>& entries, bool& counted) {
  // Counts ahead only once per container, only from 4096 entries on, and only when the vector is
  // full, so the next add would reallocate.
  if (counted || entries.size() < kCountAheadFrom || entries.size() < entries.capacity()) return;
  counted = true;
  // The 1 is the entry about to be added, whose comma is already passed. Example: 4096 entries
  // plus 10000 counted after it reserve room for 14097.
  entries.reserve(entries.size() + 1 + r.entries_ahead());
}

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
      // enter must run before the bracket is consumed. A text nested past kMaxDepth fails here.
      if (!r.enter()) return false;
      r.bump();
      std::vector<Value> items;
      bool first = true, has = false, counted = false;
      for (;;) {
        if (!r.seq_next(first, has)) return false;
        if (!has) break;
        reserve_ahead(r, items, counted);
        items.emplace_back();
        if (!parse_into(r, items.back())) return false;
      }
      // Balances the enter above. On any earlier false return the whole parse stops, so the count
      // is not needed again.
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
      bool first = true, has = false, counted = false;
      for (;;) {
        std::string_view key;
        if (!r.map_next_key(first, has, key, scratch)) return false;
        if (!has) break;
        reserve_ahead(r, members, counted);
        // The key is copied out because it may be a view into scratch, which the next map_next_key
        // call overwrites.
        members.emplace_back(std::string(key), Value());
        // A missing colon stops the parse before the value is read.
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
  // Any failure returns the error the reader recorded, with its message and offset.
  if (!parse_into(r, v)) return r.error();
  // After the single value only whitespace may remain. Example: "1 2" fails with trailing
  // characters at the 2.
  if (r.peek_ws() != TextReader::kEnd) {
    r.fail_peek("trailing characters");
    return r.error();
  }
  return v;
}

// Writes nested containers by recursion, with members in the key order object() established and no
// spaces.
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
