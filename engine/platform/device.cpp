/*
 * Implements the shared part of a device: running queued answers, holding the current instance,
 * checking web addresses, naming the language and keeping an advertising id. Poll does the
 * platform's work before the answers. LanguageFromEnvironment picks which variable counts and
 * leaves its meaning to LanguageFromLocale. KeptAdvertisingId accepts a stored id only if IsUuid
 * does, and otherwise saves a fresh one from NewUuid.
 */
#include "engine/platform/device.h"

#include <sys/random.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

#include "engine/platform/log.h"
#include "engine/platform/platform.h"
#include "engine/res/paths.h"
#include "engine/res/resources.h"
#include "engine/runtime/runtime.h"

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for the negative values a plain
  // char can have.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower;
}

struct LanguageCode {
  const char* code;  // ISO 639-1
  const char* name;
};

// The languages a device may report, by the names the platform's language enumeration uses.
constexpr LanguageCode kLanguages[] = {
    {"en", "English"},   {"pt", "Portuguese"}, {"es", "Spanish"},    {"fr", "French"},     {"de", "German"},
    {"it", "Italian"},   {"ru", "Russian"},    {"zh", "Chinese"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"ar", "Arabic"},    {"nl", "Dutch"},      {"pl", "Polish"},     {"tr", "Turkish"},    {"sv", "Swedish"},
    {"hi", "Hindi"},     {"id", "Indonesian"}, {"vi", "Vietnamese"}, {"th", "Thai"},       {"uk", "Ukrainian"},
    {"cs", "Czech"},     {"el", "Greek"},      {"he", "Hebrew"},     {"hu", "Hungarian"},  {"ro", "Romanian"},
    {"da", "Danish"},    {"fi", "Finnish"},    {"nb", "Norwegian"},  {"no", "Norwegian"},  {"ca", "Catalan"},
};

// The result points into the argument's characters, so those must outlive it.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

void Device::Poll() {
  PollPlatform();
  // Answers posted by a callback wait for the next frame, as they would on the phone.
  std::vector<std::function<void()>> answers;
  // After the swap pending_ is empty and can grow while the answers run, without disturbing the
  // loop.
  answers.swap(pending_);
  for (auto& answer : answers) answer();
}

// Makes a device with default settings if none is installed. Don't hold the reference across
// Install, which may destroy the device behind it.
Device& Device::Current() {
  std::shared_ptr<Device>& device = Runtime::Current().device;
  if (!device) device = platform::MakeDevice({});
  return *device;
}

void Device::Install(std::shared_ptr<Device> device) { Runtime::Current().device = std::move(device); }

bool IsWebUrl(std::string_view url) {
  const std::string lower = Lower(url.substr(0, 8));
  std::size_t schemeLength = 0;
  if (lower.starts_with("https://")) {
    schemeLength = 8;
  } else if (lower.starts_with("http://")) {
    schemeLength = 7;
  } else {
    return false;
  }
  if (url.size() == schemeLength || url[schemeLength] == '/') return false;  // no host
  // Refuses spaces, control characters and DEL anywhere in the address. Bytes of 0x80 and up pass,
  // which needs the unsigned type: as negative chars they would count as below a space.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

std::string LanguageFromLocale(std::string_view locale) {
  const std::string text = Lower(Trim(locale));
  // Full names are tried first, so "german" works as well as "de_DE".
  for (const LanguageCode& language : kLanguages) {
    if (text == Lower(language.name)) return language.name;
  }
  // Cuts off region, encoding and modifier: "pt_BR.UTF-8" is lowered to "pt_br.utf-8", leaves "pt"
  // and gives "Portuguese". Without a separator the whole text is the code.
  const std::string code = text.substr(0, text.find_first_of("_.@-"));
  if (code == "c" || code == "posix") return "English";
  for (const LanguageCode& language : kLanguages) {
    if (code == language.code) return language.name;
  }
  return "Unknown";
}

std::string LanguageFromEnvironment(const std::function<std::string(const char* name)>& lookup) {
  std::string languageList = lookup("LANGUAGE");
  // LANGUAGE is a list in order of preference, of which the first entry counts: "de:en" gives
  // "de". If that entry is empty, as in ":en", the variables below decide.
  const std::string first = languageList.substr(0, languageList.find(':'));
  if (!first.empty()) return LanguageFromLocale(first);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const std::string value = lookup(name);
    // The first variable with a value settles it, even when that value maps to "Unknown".
    if (!value.empty()) return LanguageFromLocale(value);
  }
  return "English";
}

std::string NewUuid() {
  // One call to the kernel's generator: std::random_device draws each byte from the CPU's seed
  // instruction, which retries when the hardware runs short and made every tracked event cost
  // a third of a millisecond.
  unsigned char bytes[16];
  if (getentropy(bytes, sizeof bytes) != 0) {
    std::random_device source;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(source() & 0xff);
  }
  // The low bits stay random and the high ones are forced: 0xab becomes 0x4b here, and 0xff in
  // byte 8 becomes 0xbf below.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (int i = 0; i < 16; ++i) {
    // Dashes before these bytes give groups of 8-4-4-4-12 digits, 36 characters in all, with
    // dashes at positions 8, 13, 18 and 23 as IsUuid expects.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0x0f];
  }
  return text;
}

// Checks the shape only: upper-case digits pass, and the version and variant are not looked at.
bool IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The returned id is usable even when `error` is set; it just was not saved, so a later run will
// make another.
std::string KeptAdvertisingId(const std::filesystem::path& dataDir, std::string& error) {
  const std::filesystem::path dir = dataDir.empty() ? Paths::PersistentData() : dataDir;
  const std::filesystem::path file = dir / kAdvertisingIdFile;
  if (const std::optional<std::string> kept = ReadFileText(file)) {
    // Trimming drops the newline that is written after the id below.
    const std::string_view id = Trim(*kept);
    if (IsUuid(id)) return std::string(id);
    Log::Warning("Read advertising id Error : " + file.string() + " holds no valid id; a new one is made.");
  }
  const std::string id = NewUuid();
  // Written beside and renamed over, so an interrupted write never leaves half an id behind.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // In the same folder as the target, so the rename stays within one file system.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::trunc);
    out << id << '\n';
    // Flushing here exposes a failed open or a full disk before the rename. The stream closes at
    // the end of this block, so the file is complete when it is renamed.
    if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
  }
  if (!ec) std::filesystem::rename(temporary, file, ec);
  if (ec) {
    error = "cannot keep the advertising id in " + file.string() + " (" + ec.message() + ")";
    Log::Error("Save advertising id Error : " + error + ".");
    // `ec` can be reused, as its message is already in `error`; a failed removal is ignored.
    std::filesystem::remove(temporary, ec);
  }
  return id;
}

}  // namespace engine
