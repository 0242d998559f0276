/*
 * Lists and edits the game's stored preferences from the command line. Both listings go through
 * ListStore, which inspects the store, hands it to a small printing callback and turns a missing
 * or damaged store into an exit code. Writing a value checks the arguments first, then locks the
 * folder, opens the store, sets the value and saves it; a failed lock, open or save ends the run
 * with a message. Listings go to standard output and messages to standard error, so a redirected
 * listing holds only its own lines.
 */
#include "app/prefs_command.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <functional>
#include <iostream>

#include "app/options.h"
#include "engine/platform/folder_lock.h"
#include "engine/platform/sqlite_prefs_store.h"

namespace tavrin::app {

std::filesystem::path PrefsFile(const std::filesystem::path& dataDir) { return dataDir / "prefs.db"; }

namespace {

// Tabs and newlines inside a text would break the one-line-per-key form; show them escaped.
std::string EscapeForLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      // The backslash is doubled so that the escapes stay unambiguous: a real tab prints as \t,
      // while a text that already holds a backslash and a t prints as \\t.
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

namespace {

// Lists what `line` makes of the store in `dataDir`: exit 1 when there is none, when the listing
// cannot be written, or when the store is damaged (what still reads is listed first).
int ListStore(const std::filesystem::path& dataDir, const char* command,
              const std::function<void(const engine::SqlitePrefsStore::Inspection&)>& list) {
  const std::filesystem::path file = PrefsFile(dataDir);
  const engine::SqlitePrefsStore::Inspection store = engine::SqlitePrefsStore::Inspect(file);
  if (!store.found) {
    std::cerr << command << ": there is no store in " << dataDir.string() << " (no " << file.filename().string()
              << ")\n";
    return kExitFailure;
  }
  list(store);
  // Output may still sit in the stream's buffer, so a full disk can show only at the flush;
  // testing the stream before it would miss that.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << command << ": cannot write the listing (" << std::strerror(errno) << ")\n";
    return kExitFailure;
  }
  if (!store.fault.empty()) {
    std::cerr << command << ": " << file.string() << " " << store.fault << "; the " << store.entries.size()
              << " values above are those that still read.\n";
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace

int RunPrefsDump(const std::filesystem::path& dataDir) {
  return ListStore(dataDir, "prefs dump", [](const engine::SqlitePrefsStore::Inspection& store) {
    for (const auto& entry : store.entries) {
      std::cout << entry.key << '\t' << (entry.isInt ? std::to_string(entry.intValue) : EscapeForLine(entry.textValue))
                << '\n';
    }
  });
}

int RunPrefsJournal(const std::filesystem::path& dataDir, bool withSeq) {
  return ListStore(dataDir, "prefs journal", [withSeq](const engine::SqlitePrefsStore::Inspection& store) {
    // The index is needed because journalSeq runs parallel to journal: entry i of one belongs to
    // record i of the other.
    for (std::size_t i = 0; i < store.journal.size(); ++i) {
      const auto& record = store.journal[i];
      if (withSeq) std::cout << store.journalSeq[i] << '\t';
      std::cout << EscapeForLine(record.name) << '\t' << record.change << '\t' << record.after << '\n';
    }
  });
}

// Bad arguments return kExitUsage before anything on disk is touched, so a mistyped call does not
// even create the folder. Whatever fails from the lock onwards returns kExitFailure.
int RunPrefsSet(const std::filesystem::path& dataDir, const std::string& key, const std::string& kind,
                const std::string& value) {
  if (key.empty()) {
    std::cerr << "prefs set: the key is empty\n";
    return kExitUsage;
  }
  if (kind != "int" && kind != "text") {
    std::cerr << "prefs set: the kind must be int or text, not \"" << kind << "\"\n";
    return kExitUsage;
  }
  std::int32_t number = 0;
  if (kind == "int") {
    // from_chars accepts neither leading spaces nor a plus sign, and it stops at the first
    // character that does not fit: "12x" gives 12 with `end` at the x, which the next test
    // rejects, and "2147483648" comes back as out of range.
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (ec != std::errc{} || end != value.data() + value.size()) {
      std::cerr << "prefs set: \"" << value << "\" is not a 32-bit integer\n";
      return kExitUsage;
    }
  } else if (value.size() > engine::SqlitePrefsStore::kMaxTextBytes) {
    std::cerr << "prefs set: a text of " << value.size() << " bytes is beyond what the store keeps ("
              << engine::SqlitePrefsStore::kMaxTextBytes << ")\n";
    return kExitUsage;
  }
  // A running game writes its own values back over the store; a value set under it could be lost
  // or break what the game holds in hand, so the folder must be free.
  std::error_code ec;
  std::filesystem::create_directories(dataDir, ec);
  const engine::FolderLock::Result lock = engine::FolderLock::Acquire(dataDir);
  if (lock.held) {
    std::cerr << "prefs set: " << lock.error << "; close it first, then set the value\n";
    return kExitFailure;
  }
  auto opened = engine::SqlitePrefsStore::Open(PrefsFile(dataDir));
  if (!opened.store) {
    std::cerr << "prefs set: " << opened.error << '\n';
    return kExitFailure;
  }
  if (!opened.notice.empty()) std::cerr << opened.notice << '\n';
  // Open can hand back a store that lives only in memory. Setting a value there would seem to
  // work, yet the value would vanish with the process.
  if (opened.store->InMemory()) {
    std::cerr << "prefs set: the value was not stored: " << PrefsFile(dataDir).string() << " cannot be written\n";
    return kExitFailure;
  }
  if (kind == "int") {
    opened.store->SetInt(key, number);
  } else {
    opened.store->SetString(key, value);
  }
  if (!opened.store->Save()) {
    std::cerr << "prefs set: the value was not stored (" << opened.store->SaveFailure() << ")\n";
    opened.store->DropUnsaved();
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace tavrin::app
