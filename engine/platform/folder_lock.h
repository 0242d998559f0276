#pragma once
// One running game per data folder: an advisory lock on a file in the folder, held while the lock
// object lives and dropped by the system when the process ends, however it ends.
#include <filesystem>
#include <memory>
#include <string>
#include <sys/types.h>

namespace engine {

class FolderLock {
 public:
  struct Result {
    std::unique_ptr<FolderLock> lock;
    pid_t holder = 0;    // another process holds the folder (0 when unknown or when locked)
    std::string error;   // set when lock is null: who holds the folder, or why it cannot be locked
    bool held = false;   // true when another process holds it (not a folder that cannot be written)
  };
  // Locks `folder` through the file `folder/name`, writing this process's id into it.
  static Result Acquire(const std::filesystem::path& folder, const std::string& name = "tavrin.lock");

  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace engine
