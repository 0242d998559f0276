#include "engine/res/files.h"

#include <SDL2/SDL_rwops.h>

#include <algorithm>
#include <system_error>

namespace engine {

namespace {

enum class Kind { Missing, Folder, File };

// What `path` names. The file system knows the desktop's folders and the page's packed data alike;
// a relative path it does not know may still be in a package's own store, where SDL's RWops look
// it up (an Android APK's assets, by their path inside the package). An absolute path it does not
// know is not handed to SDL, whose error text would take per-thread memory on a thread of ours.
Kind KindOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status)) return Kind::Folder;
  if (std::filesystem::exists(status)) return Kind::File;
  if (path.is_absolute()) return Kind::Missing;
  SDL_RWops* stream = OpenFileStream(path);
  if (!stream) return Kind::Missing;
  SDL_RWclose(stream);
  return Kind::File;
}

// Reads up to `maxBytes` from the file, in pieces: a stream need not know its size (a pipe,
// /dev/zero). nullopt when the file cannot be opened or a read fails.
std::optional<std::string> ReadUpTo(const std::filesystem::path& path, std::size_t maxBytes) {
  // Not a folder: fopen opens one, and every read of it fails.
  if (KindOf(path) != Kind::File) return std::nullopt;
  SDL_RWops* stream = OpenFileStream(path);
  if (!stream) return std::nullopt;
  std::string bytes;
  constexpr std::size_t kPiece = 64 * 1024;
  bool failed = false;
  while (bytes.size() < maxBytes) {
    const std::size_t want = std::min(kPiece, maxBytes - bytes.size());
    const std::size_t had = bytes.size();
    bytes.resize(had + want);
    const std::size_t got = SDL_RWread(stream, bytes.data() + had, 1, want);
    bytes.resize(had + got);
    if (got == 0) {
      // SDL_RWread answers 0 at the end and on an error alike: a file of known size that stops
      // short of it failed.
      const Sint64 size = SDL_RWsize(stream);
      failed = size >= 0 && SDL_RWtell(stream) < size;
      break;
    }
  }
  SDL_RWclose(stream);
  if (failed) return std::nullopt;
  return bytes;
}

}  // namespace

SDL_RWops* OpenFileStream(const std::filesystem::path& path) { return SDL_RWFromFile(path.c_str(), "rb"); }

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
  return ReadUpTo(path, std::string().max_size() - 1);
}

std::optional<std::string> ReadFileTextUpTo(const std::filesystem::path& path, std::size_t maxBytes, bool& tooLarge) {
  tooLarge = false;
  std::optional<std::string> text = ReadUpTo(path, maxBytes + 1);
  if (!text) return std::nullopt;
  tooLarge = text->size() > maxBytes;
  if (tooLarge) return std::nullopt;
  return text;
}

std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
  return ReadUpTo(path, maxBytes);
}

bool IsReadableFile(const std::filesystem::path& path) { return KindOf(path) == Kind::File; }

std::optional<std::vector<std::filesystem::path>> ListFolderFiles(const std::filesystem::path& folder,
                                                                  std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "folder not found";
    return std::nullopt;
  }
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path());
  }
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace engine
