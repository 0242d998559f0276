/*
 * Parses JSON text and copies named fields out of one object into plain variables, turning a
 * problem into a sentence. Parsing comes first; a ConfigJsonReader then wraps an object of the
 * result, and its typed reads look the key up through Field and report through Fail. The fault
 * text belongs to the caller and is shared by reference with the readers made for list elements,
 * so a failure in one row stops the reads that follow it. The JSON object is held by reference
 * too, so both must outlive the reader.
 */
#include "game/core/config_json.h"

#include <cmath>
#include <limits>

namespace tavrin {

namespace {

// Only the parser's complaint is wanted from this pass; every value is accepted and dropped.
struct ParseErrorProbe {
  using json = nlohmann::json;
  std::size_t position = 0;
  std::string message;

  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  // Returning false ends the pass at the first error, so position and message describe that one.
  bool parse_error(std::size_t pos, const std::string&, const nlohmann::detail::exception& ex) {
    position = pos;
    message = ex.what();
    return false;
  }
};


// The test is made after narrowing to float: 3e38 passes, while 1e39 becomes infinity and is
// refused.
bool IsFiniteNumber(const nlohmann::json& value) {
  // The records hold 32-bit reals, so a value beyond their range is as wrong as a text.
  return value.is_number() && std::isfinite(static_cast<float>(value.get<double>()));
}

}  // namespace

bool FitsInt32(const nlohmann::json& value) {
  // Unsigned values are tested first because is_number_integer is true for them as well. Read as
  // signed, 18446744073709551615 would turn into -1 and pass the range test below.
  if (value.is_number_unsigned()) {
    return value.get<nlohmann::json::number_unsigned_t>() <=
           static_cast<nlohmann::json::number_unsigned_t>(std::numeric_limits<std::int32_t>::max());
  }
  // A number written as 3.0 is stored as a real and is refused here, even though its value is
  // whole.
  if (!value.is_number_integer()) return false;
  const auto v = value.get<nlohmann::json::number_integer_t>();
  return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

std::optional<nlohmann::json> ParseConfigJson(std::string_view text, std::string& fault) {
  // The last argument turns exceptions off, which leaves a discarded value and no message on
  // failure. That is why bad text is parsed a second time with the probe.
  nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!parsed.is_discarded()) return parsed;
  ParseErrorProbe probe;
  nlohmann::json::sax_parse(text.begin(), text.end(), &probe);
  const std::size_t end = std::min(probe.position, text.size());
  std::size_t line = 1;
  for (std::size_t i = 0; i < end; ++i) line += text[i] == '\n' ? 1 : 0;
  fault = "the text is not valid JSON (line " + std::to_string(line) + ": " + probe.message + ")";
  return std::nullopt;
}

ConfigJsonReader::ConfigJsonReader(const nlohmann::json& object, std::string path, std::string& fault)
    : object_(object), path_(std::move(path)), fault_(fault) {
  if (!object_.is_object()) Fail((path_.empty() ? std::string("the asset") : path_) + " is not a JSON object");
}

void ConfigJsonReader::Fail(std::string text) {
  if (fault_.empty()) fault_ = std::move(text);
}

std::string ConfigJsonReader::FieldPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string ConfigJsonReader::ElementPath(std::string_view key, std::size_t index) const {
  return FieldPath(key) + "[" + std::to_string(index) + "]";
}

const nlohmann::json* ConfigJsonReader::Field(const char* key) {
  // A fault text that is not empty blocks the lookup, whoever wrote it, so callers must pass in an
  // empty one for the reads to work.
  if (!fault_.empty()) return nullptr;
  const auto it = object_.find(key);
  if (it == object_.end()) {
    Fail(FieldPath(key) + " is missing");
    return nullptr;
  }
  // The pointer leads into the document itself and holds only while that document is alive and
  // unchanged.
  return &*it;
}

const nlohmann::json* ConfigJsonReader::ListField(const char* key) {
  const nlohmann::json* value = Field(key);
  if (value && !value->is_array()) {
    Fail(FieldPath(key) + " is not a list");
    return nullptr;
  }
  return value;
}

void ConfigJsonReader::Int(const char* key, std::int32_t& out) {
  const nlohmann::json* value = Field(key);
  if (!value) return;
  if (!FitsInt32(*value)) return Fail(FieldPath(key) + " is not a 32-bit integer");
  out = value->get<std::int32_t>();
}

void ConfigJsonReader::Float(const char* key, float& out) {
  const nlohmann::json* value = Field(key);
  if (!value) return;
  if (!IsFiniteNumber(*value)) return Fail(FieldPath(key) + " is not a number");
  out = value->get<float>();
}

void ConfigJsonReader::Text(const char* key, std::string& out) {
  const nlohmann::json* value = Field(key);
  if (!value) return;
  if (!value->is_string()) return Fail(FieldPath(key) + " is not a text");
  out = value->get<std::string>();
}

void ConfigJsonReader::IntList(const char* key, std::vector<std::int32_t>& out) {
  const nlohmann::json* list = ListField(key);
  if (!list) return;
  // Elements are gathered in a local list and moved out at the end, so a bad third element leaves
  // the caller's list as it was, not half filled.
  std::vector<std::int32_t> values;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!FitsInt32((*list)[i])) return Fail(ElementPath(key, i) + " is not a 32-bit integer");
    values.push_back((*list)[i].get<std::int32_t>());
  }
  out = std::move(values);
}

void ConfigJsonReader::FloatList(const char* key, std::vector<float>& out) {
  const nlohmann::json* list = ListField(key);
  if (!list) return;
  std::vector<float> values;
  for (std::size_t i = 0; i < list->size(); ++i) {
    if (!IsFiniteNumber((*list)[i])) return Fail(ElementPath(key, i) + " is not a number");
    values.push_back((*list)[i].get<float>());
  }
  out = std::move(values);
}

bool ConfigJsonReader::ReadEnumValue(const char* key, std::int32_t& value, std::int32_t count,
                                     std::string_view enumName) {
  std::int32_t read = -1;
  Int(key, read);
  // Int may have failed, or an earlier read may have; either way `read` is still -1 and means
  // nothing. Past this point a count of 4 accepts 0 to 3.
  if (!fault_.empty()) return false;
  if (read < 0 || read >= count) {
    Fail(FieldPath(key) + " is " + std::to_string(read) + ", not a value of " + std::string(enumName));
    return false;
  }
  value = read;
  return true;
}

}  // namespace tavrin
