#pragma once
// The persistent key-value store: 32-bit integers and texts by case-sensitive key. Writes are seen
// by every later read at once and reach disk at the next Save(). A key holds one kind at a time;
// reading it as the other kind gives the default, as on the phone's store.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Makes every write so far durable. False when they could not be written; they are kept and tried
  // again at the next save.
  virtual bool Save() = 0;
  // Runs `then` once every write so far is durable: at once when none waits, else right after the
  // save that lands them. A log line that vouches for a stored value waits for it this way.
  virtual void WhenSaved(std::function<void()> then) = 0;
  // Between these, Save() only notes that a save is wanted; the last release makes it one commit.
  // Holds nest, so a change made of several writes stays one commit inside a held frame too.
  virtual void HoldSaves() = 0;
  virtual void ReleaseSaves() = 0;

  // A line of the store's journal: the value named `name` changed by `change` to `after`.
  struct JournalRecord {
    std::string name;
    std::int64_t change = 0;
    std::int64_t after = 0;
    bool operator==(const JournalRecord&) const = default;
  };
  // Adds a record to the store's journal. It reaches disk in the same commit as every write made
  // before it, so however a run ends, the journal on disk tells how the values on disk came to be.
  virtual void Journal(JournalRecord record) = 0;

  struct Entry {
    std::string key;
    bool isInt = false;
    std::int32_t intValue = 0;
    std::string textValue;
  };
  // Holds the store's saves for its life: every write made meanwhile reaches disk in one commit.
  class OneCommit {
   public:
    explicit OneCommit(PrefsStore& store) : store_(store) { store_.HoldSaves(); }
    ~OneCommit() { store_.ReleaseSaves(); }
    OneCommit(const OneCommit&) = delete;
    OneCommit& operator=(const OneCommit&) = delete;

   private:
    PrefsStore& store_;
  };

  // Every key, sorted; for the prefs tool.
  virtual std::vector<Entry> Entries() const = 0;

  // The store the session on this thread reads and writes (its runtime's; the savers are static).
  static PrefsStore& Current();
  static bool HasCurrent();
  static void SetCurrent(PrefsStore* store);
};

}  // namespace engine
