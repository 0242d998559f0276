#pragma once
// Reading the editor-made assets (tuning and text tables) from JSON. The assets are edited by hand, so
// every fault is kept as a sentence that names where it is ("DiceConfigs[2].Weight is not an
// integer") and the readers never throw: a faulty asset is reported and rejected as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/log.h"
#include "engine/res/resources.h"

namespace tavrin {

// Parses JSON text; on failure `fault` receives the line and the parser's complaint.
std::optional<nlohmann::json> ParseConfigJson(std::string_view text, std::string& fault);

// An integer that fits 32 bits, whether the parser stored it signed or unsigned.
bool FitsInt32(const nlohmann::json& value);

// Reads the named fields of one JSON object. Only the first fault is kept (later ones are usually
// its consequences); once a fault is set the reads leave their targets alone.
class ConfigJsonReader {
 public:
  ConfigJsonReader(const nlohmann::json& object, std::string path, std::string& fault);

  void Int(const char* key, std::int32_t& out);
  void Float(const char* key, float& out);
  void Text(const char* key, std::string& out);
  void IntList(const char* key, std::vector<std::int32_t>& out);
  void FloatList(const char* key, std::vector<float>& out);

  // An enumeration stored as its integer value, accepted in [0, count).
  template <class E>
  void Enum(const char* key, E& out, std::int32_t count, std::string_view enumName) {
    std::int32_t value = 0;
    if (!ReadEnumValue(key, value, count, enumName)) return;
    out = static_cast<E>(value);
  }

  // A list of records; `readRow(reader, row)` reads one element through a reader for that element.
  template <class T, class ReadRow>
  void RecordList(const char* key, std::vector<T>& out, ReadRow readRow) {
    const nlohmann::json* list = ListField(key);
    if (!list) return;
    std::vector<T> rows;
    rows.reserve(list->size());
    for (std::size_t i = 0; i < list->size() && fault_.empty(); ++i) {
      ConfigJsonReader rowReader((*list)[i], ElementPath(key, i), fault_);
      T row{};
      if (fault_.empty()) readRow(rowReader, row);
      rows.push_back(std::move(row));
    }
    if (fault_.empty()) out = std::move(rows);
  }

  bool Ok() const { return fault_.empty(); }

 private:
  const nlohmann::json* Field(const char* key);
  const nlohmann::json* ListField(const char* key);
  bool ReadEnumValue(const char* key, std::int32_t& value, std::int32_t count, std::string_view enumName);
  std::string FieldPath(std::string_view key) const;
  std::string ElementPath(std::string_view key, std::size_t index) const;
  void Fail(std::string text);

  const nlohmann::json& object_;
  std::string path_;
  std::string& fault_;
};

// Loads an asset by resource path through `parse(text, fault)`; a missing, unreadable or faulty asset
// is logged as "Load <resource> Error : <fault>." and gives nullopt.
template <class T, class Parse>
std::optional<T> LoadConfigAsset(std::string_view resourcePath, Parse parse) {
  std::string fault = "the asset is missing or unreadable";
  std::optional<T> result;
  if (const std::optional<std::string> text = engine::Resources::LoadText(resourcePath)) result = parse(*text, fault);
  if (!result) engine::Log::Error("Load " + std::string(resourcePath) + " Error : " + fault + ".");
  return result;
}

}  // namespace tavrin
