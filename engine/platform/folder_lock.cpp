#include "engine/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace engine {

namespace {

pid_t ReadHolder(int fd) {
  char text[32] = {};
  const ssize_t n = pread(fd, text, sizeof text - 1, 0);
  if (n <= 0) return 0;
  return static_cast<pid_t>(std::strtol(text, nullptr, 10));
}

// The holder writes its id just after it takes the lock: a second process that comes in between
// finds the file still empty, and waits a moment for the id rather than name no one.
pid_t AwaitHolder(int fd) {
  pid_t holder = ReadHolder(fd);
  for (int attempt = 0; holder <= 0 && attempt < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    holder = ReadHolder(fd);
  }
  return holder;
}

}  // namespace

FolderLock::Result FolderLock::Acquire(const std::filesystem::path& folder, const std::string& name) {
  const std::filesystem::path file = folder / name;
  const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return {nullptr, 0, "cannot open " + file.string() + " (" + std::strerror(errno) + ")", false};
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    Result result{nullptr, 0, {}, error == EWOULDBLOCK};
    if (result.held) {
      result.holder = AwaitHolder(fd);
      result.error = folder.string() + " is in use by another running game" +
                     (result.holder > 0 ? " (process " + std::to_string(result.holder) + ")" : std::string());
    } else {
      result.error = "cannot lock " + file.string() + " (" + std::strerror(error) + ")";
    }
    close(fd);
    return result;
  }
  // Without the id the lock holds all the same; a second game then only cannot name this process.
  const std::string pid = std::to_string(getpid()) + "\n";
  const bool named = pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size()) &&
                     ftruncate(fd, static_cast<off_t>(pid.size())) == 0;
  (void)named;
  return {std::unique_ptr<FolderLock>(new FolderLock(fd)), 0, {}, false};
}

FolderLock::~FolderLock() { close(fd_); }

}  // namespace engine
