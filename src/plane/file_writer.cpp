#include "plane/file_writer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>

namespace paramcurve {

namespace {

// As many links as the kernel itself follows before it gives up with ELOOP.
constexpr int kMaxLinkHops = 40;

std::string failure(const std::string& path, int error) {
  return "cannot write " + path + ": " + std::strerror(error);
}

// The text of a symbolic link, or nothing with errno set.
std::optional<std::string> linkText(const std::string& link) {
  std::string text(256, '\0');
  for (;;) {
    const ssize_t n = ::readlink(link.c_str(), text.data(), text.size());
    if (n < 0) return std::nullopt;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return text;
    }
    text.resize(text.size() * 2);
  }
}

// Follows the name's symbolic links one by one to the name that is no link: the file to be
// replaced, or the name a dangling link asks to be created. The temporary must lie beside that
// name, not beside the link, so that the rename stays within one file system. Nothing, with
// errno set, when a link cannot be read or the chain does not end.
std::optional<std::string> finalName(const std::string& path) {
  std::string name = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0) {
      if (errno == ENOENT) return name;
      return std::nullopt;
    }
    if (!S_ISLNK(st.st_mode)) return name;
    const std::optional<std::string> text = linkText(name);
    if (!text) return std::nullopt;
    const std::filesystem::path target(*text);
    name = target.is_absolute() ? *text
                                : (std::filesystem::path(name).parent_path() / target).string();
  }
  errno = ELOOP;
  return std::nullopt;
}

// Writes all the bytes to a descriptor. A reader of a pipe that has gone away is the error
// EPIPE here, not a signal that ends the program: the broken pipe is blocked for the write and
// a pending one taken back before it is unblocked.
bool writeAll(int fd, std::string_view bytes) {
  sigset_t pipeSignal, previous;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
  const bool pendingBefore = [&] {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
  }();
  bool ok = true;
  int error = 0;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      error = errno;
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  if (!ok && error == EPIPE && !pendingBefore) {
    const timespec none{0, 0};
    while (sigtimedwait(&pipeSignal, nullptr, &none) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  errno = error;
  return ok;
}

// A name for the temporary beside the target, unique to this process and call; short, so that
// it fits wherever the target's own name does.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> serial{0};
  const std::string name =
      ".paramcurve-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
  return target.parent_path() / name;
}

// The regular file, or the new name, replaced whole: a temporary beside it, then the rename.
// A replaced file's permission bits go over to the new one; umask has no say over them.
std::string replaceWhole(const std::string& path, const std::string& target,
                         std::optional<mode_t> keptMode, std::string_view bytes) {
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = temporaryBeside(target);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return failure(path, errno);

  bool written = !keptMode || ::fchmod(fd, *keptMode) == 0;
  written = written && writeAll(fd, bytes);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written && std::rename(temporary.c_str(), target.c_str()) != 0) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return failure(path, error);
  }
  return {};
}

// A socket is written as its listener would read it: connected as a stream, then shut for
// writing so that the listener sees the end.
std::string writeToSocket(const std::string& path, std::string_view bytes) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return failure(path, ENAMETOOLONG);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return failure(path, errno);
  bool written = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  written = written && writeAll(fd, bytes) && ::shutdown(fd, SHUT_WR) == 0;
  const int error = errno;
  ::close(fd);
  return written ? std::string{} : failure(path, error);
}

// The descriptor of this process that a name stands for, as /dev/stdout, /dev/fd/N and
// /proc/self/fd/N do: a link in the process's own descriptor folder on the way. Such a name
// means the open file itself, at its offset and with its flags (a file opened for appending is
// appended to), as a shell treats it in a redirection; replacing or reopening the file it shows
// would lose what was written there before, or what is written after.
std::optional<int> descriptorNamed(const std::string& path) {
  const std::string ownFolder = "/proc/" + std::to_string(::getpid()) + "/fd";
  std::string name = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return std::nullopt;
    const std::filesystem::path link(name);
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::canonical(link.has_parent_path() ? link.parent_path() : ".", error);
    const std::string number = link.filename().string();
    int fd = -1;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), fd);
    if (!error && folder == ownFolder && parsed.ec == std::errc() &&
        parsed.ptr == number.data() + number.size()) {
      struct stat named, open;
      if (::stat(path.c_str(), &named) != 0 || ::fstat(fd, &open) != 0 ||
          named.st_dev != open.st_dev || named.st_ino != open.st_ino) {
        return std::nullopt;
      }
      return fd;
    }
    const std::optional<std::string> text = linkText(name);
    if (!text) return std::nullopt;
    const std::filesystem::path target(*text);
    name = target.is_absolute() ? *text : (link.parent_path() / target).string();
  }
  return std::nullopt;
}

// Devices and pipes are opened as they are and written in place; nothing is created, so a
// name that vanished since it was looked at fails instead of becoming a regular file.
std::string writeThrough(const std::string& path, int extraFlags, std::string_view bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | extraFlags);
  if (fd < 0) return failure(path, errno);
  bool written = writeAll(fd, bytes);
  int error = errno;
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  return written ? std::string{} : failure(path, error);
}

}  // namespace

// How many times a name and its final name are looked at before they are taken to reach two
// different files.
constexpr int kMaxLooks = 8;

std::string writeFileWhole(const std::string& path, std::string_view bytes) {
  if (path.empty()) return "cannot write : empty file name";
  if (const std::optional<int> fd = descriptorNamed(path)) {
    return writeAll(*fd, bytes) ? std::string{} : failure(path, errno);
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return failure(path, errno);
    // A new name, or a dangling link whose target is to be created.
    const std::optional<std::string> target = finalName(path);
    if (!target) return failure(path, errno);
    return replaceWhole(path, *target, std::nullopt, bytes);
  }
  if (S_ISDIR(st.st_mode)) return failure(path, EISDIR);
  if (S_ISSOCK(st.st_mode)) return writeToSocket(path, bytes);
  if (!S_ISREG(st.st_mode)) return writeThrough(path, 0, bytes);

  const std::optional<std::string> target = finalName(path);
  if (!target) return failure(path, errno);
  // Without a link on the way the name is its own final name. Otherwise the name may reach a
  // regular file that no name in the chain of links spells, as another process's descriptor
  // link does for a file deleted since it was opened: renaming onto the spelled name would
  // create a stray file, so the open file is written in place. Another writer may replace the
  // file between two looks at it, which also makes them differ: only a difference that stays
  // over several looks is taken for such a file, since writing in place lets a reader see the
  // file half written.
  for (int look = 0; *target != path && look < kMaxLooks; ++look) {
    struct stat targetSt;
    if (::stat(target->c_str(), &targetSt) == 0 && targetSt.st_dev == st.st_dev &&
        targetSt.st_ino == st.st_ino) {
      break;
    }
    if (look + 1 == kMaxLooks) return writeThrough(path, O_TRUNC, bytes);
    if (::stat(path.c_str(), &st) != 0) return failure(path, errno);
    if (!S_ISREG(st.st_mode)) return writeFileWhole(path, bytes);
  }
  return replaceWhole(path, *target, st.st_mode & 0777, bytes);
}

}  // namespace paramcurve
