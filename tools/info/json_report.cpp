/*
 * Walks a JSON value recursively, building the text of containers itself and leaving the leaves to
 * scalar. Members keep the order of insertion, as ordered_json does.
 */
#include "json_report.h"

#include "shortest_number.h"

namespace {

using Json = nlohmann::ordered_json;

std::string indent(int depth) { return std::string(2 * depth, ' '); }

// Strings, whole numbers, booleans and null as the library writes them.
std::string scalar(const Json& value) {
  if (value.is_number_float()) return shortestNumber(value.get<double>());
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string jsonReport(const Json& value, int depth) {
  if (!value.is_structured()) return scalar(value);
  const bool object = value.is_object();
  // Without this an empty container would be spread over lines with a blank one inside.
  if (value.empty()) return object ? "{}" : "[]";
  std::string text = object ? "{\n" : "[\n";
  bool first = true;
  for (auto item = value.begin(); item != value.end(); ++item) {
    text += (first ? "" : ",\n") + indent(depth + 1);
    // Keys go through scalar for their quotes and escapes; only an object's iterator has a key.
    if (object) text += scalar(Json(item.key())) + ": ";
    text += jsonReport(item.value(), depth + 1);
    first = false;
  }
  return text + "\n" + indent(depth) + (object ? "}" : "]");
}
