/*
 * Spawns a program without a shell, with an empty file as its standard input and files in a
 * temporary folder as its standard output and error. It then polls the child with WNOHANG until it
 * exits or the deadline passes, calling the caller's poll between checks and once more at the end.
 * TempFolder owns the capture folder and removes it when runProgram returns, after fileBytes has
 * read both output files.
 */
#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace paramcurve::test {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& args,
                      std::chrono::seconds deadline, const std::function<void()>& poll) {
  ProgramRun run;
  // The child's output goes to files, so that no full pipe can stall it while the test waits.
  const TempFolder capture;
  const auto inFile = capture / "stdin", outFile = capture / "stdout", errFile = capture / "stderr";
  // Creates the empty stdin file, so the child reads end of file at once instead of waiting on the
  // test's own input.
  std::ofstream(inFile).close();

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  // posix_spawnp takes mutable char pointers; these point into argv, which lives until the
  // function returns.
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = -1;
  const int spawned =
      posix_spawnp(&pid, program.c_str(), &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  run.started = true;

  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  for (;;) {
    if (poll) poll();
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // Past the deadline the child is killed and then reaped, so no zombie is left behind. code
    // stays -1 because WIFEXITED is false after SIGKILL.
    if (std::chrono::steady_clock::now() > end) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (poll) poll();
  if (WIFEXITED(status)) run.code = WEXITSTATUS(status);
  run.out = fileBytes(outFile);
  run.err = fileBytes(errFile);
  return run;
}

TempFolder::TempFolder() {
  // mkdtemp fills in the XXXXXX in place. On failure path_ stays empty, so the destructor removes
  // nothing.
  std::string name = ::testing::TempDir() + "paramcurve-XXXXXX";
  if (::mkdtemp(name.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp " << name << " failed";
    return;
  }
  path_ = name;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string fileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace paramcurve::test
