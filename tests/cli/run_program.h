// Running a program as a test's child: arguments without a shell, standard output and error
// captured, and a deadline after which the child is killed, so that no fault can hang a test.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace paramcurve::test {

struct ProgramRun {
  bool started = false;   // false: the program could not be run at all
  bool timedOut = false;  // killed at the deadline
  int code = -1;          // the exit status; -1 when it ended by a signal
  std::string out;
  std::string err;
};

// Runs program (found on PATH when it has no slash) with the arguments. While it runs, poll is
// called every few milliseconds (a test's reader of a pipe or socket works there).
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds deadline = std::chrono::seconds(30),
                      const std::function<void()>& poll = {});

// A fresh empty folder from mkdtemp under the test's temporary folder, removed with its
// contents when the value goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The whole content of a file, or an empty text when it cannot be read.
std::string fileBytes(const std::filesystem::path& file);

}  // namespace paramcurve::test
