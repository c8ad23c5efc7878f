// The command line run in process, its exit code and both outputs kept for a test to read.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"

namespace paramcurve::test {

struct CliRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline CliRun cli(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  CliRun run;
  run.code = runCli(args, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace paramcurve::test
