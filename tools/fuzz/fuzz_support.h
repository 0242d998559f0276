#pragma once
// Shared pieces of the fuzz targets: the input as text, a check that traps (libFuzzer records the
// input that broke it), and a store kept in memory so a saver can read fuzzed text at full speed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/prefs_store.h"

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A broken invariant is a finding like any crash.
inline void Check(bool holds) {
  if (!holds) __builtin_trap();
}

// The saver conventions live above the store, so the real SQLite file adds nothing here but fsyncs.
class MemoryPrefsStore final : public engine::PrefsStore {
 public:
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::int32_t>(it->second) ? std::get<std::int32_t>(it->second)
                                                                                    : defaultValue;
  }
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override {
    const auto it = values_.find(key);
    return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                   : std::string(defaultValue);
  }
  void SetInt(std::string_view key, std::int32_t value) override { values_[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value) override {
    values_[std::string(key)] = std::string(value);
  }
  bool HasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void DeleteKey(std::string_view key) override {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }
  bool Save() override { return true; }
  void WhenSaved(std::function<void()> then) override { then(); }
  void HoldSaves() override {}
  void ReleaseSaves() override {}
  void Journal(JournalRecord) override {}
  std::vector<Entry> Entries() const override {
    std::vector<Entry> entries;
    for (const auto& [key, value] : values_) {
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        entries.push_back({key, true, *number, {}});
      } else {
        entries.push_back({key, false, 0, std::get<std::string>(value)});
      }
    }
    return entries;
  }
  void Clear() { values_.clear(); }

 private:
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
};

// Installs one store for the whole run, emptied before each input.
inline MemoryPrefsStore& FreshStore() {
  static MemoryPrefsStore store;
  if (!engine::PrefsStore::HasCurrent()) engine::PrefsStore::SetCurrent(&store);
  store.Clear();
  return store;
}

}  // namespace fuzz
