#pragma once
// The one file layer: every read of the game's content (templates, tuning, sprites, fonts, clips)
// and of the files a run is handed (its script, its setting) goes through SDL's RWops. On the desktop
// they open files of the assets folder; in the browser the same calls open the packed data the page
// mounts as files; on Android they open the APK's assets, which SDL's RWops find by their path inside
// the package. Nothing else in the engine opens a content file by itself.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct SDL_RWops;

namespace engine {

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);
// Reads a file of at most `maxBytes` (also one with no end, /dev/zero); nullopt when it cannot be
// opened or holds more, with `tooLarge` telling which.
std::optional<std::string> ReadFileTextUpTo(const std::filesystem::path& path, std::size_t maxBytes, bool& tooLarge);
// The first `maxBytes` of a file (all of a shorter one), for a format's header; nullopt when it
// cannot be opened or read.
std::optional<std::string> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);
// The file opened for reading, for a decoder that takes a stream (SDL_image, SDL_mixer, SDL_ttf):
// the caller owns it (hand it over with their "free source" flag). nullptr, with SDL's error set,
// when it cannot be opened.
SDL_RWops* OpenFileStream(const std::filesystem::path& path);

// Whether `path` names a file that can be read (a folder is not one).
bool IsReadableFile(const std::filesystem::path& path);
// The files directly in `folder` (a folder of the file system: the desktop's, or the page's packed
// data), sorted by path (so which of two like-named files comes first does
// not depend on the folder's order); nullopt, with `error` saying why, when it is not a folder.
std::optional<std::vector<std::filesystem::path>> ListFolderFiles(const std::filesystem::path& folder,
                                                                  std::string& error);

}  // namespace engine
