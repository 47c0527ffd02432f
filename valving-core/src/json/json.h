#pragma once
// The JSON forms of records: one writer and two readers per record, all
// driven by the record's field table (schema.h).
//
//   std::string out; json::serialize(record, out);     // append compact JSON
//   std::string s = json::to_json(record);
//   json::Result<T> r = json::from_text<T>(text);      // a stored row
//   json::Result<T> r = json::from_value<T>(value);    // a command argument
//   r.error().display()                                // message [+ position]
#include "json/codec.h"
#include "json/error.h"
#include "json/schema.h"
#include "json/value.h"
#include "json/writer.h"
