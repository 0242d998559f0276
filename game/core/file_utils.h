#pragma once
// Reads text files from the app's folders (setting.json in the streaming-assets folder). On the
// phone those files sit inside the app package, so every read goes through the platform loader.
#include <string>

namespace tavrin {

class FileUtils {
 public:
  // The session's, created on its first call; the folder paths are taken then.
  static FileUtils& getInstance();

  // The whole text of the file at `fileName` (a full path).
  std::string getString(const std::string& fileName) const;
  // Reads `path` + "/" + `fileName`, adding the separator only when `path` does not end with one.
  std::string getString(const std::string& path, const std::string& fileName) const;
  // A file that does not exist gives the empty text without a word; one that exists but cannot be
  // read logs "error while reading files : <path>" and gives the empty text as well.
  std::string getStringAndroid(const std::string& path) const;

  std::string streamingAssetsPath;
  std::string persistentDataPath;

 private:
  FileUtils();
};

}  // namespace tavrin
