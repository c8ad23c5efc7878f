// The command line run in process, its exit code and both outputs kept for a test to read; and
// a PNG it wrote, read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "plane/png.h"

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

// The contents of a PNG the command line wrote; a file that does not read fails the test.
inline TPngContents writtenPng(const std::filesystem::path& png) {
  TPngContents contents;
  EXPECT_EQ(ReadPng(png.string(), contents), "");
  return contents;
}

}  // namespace paramcurve::test
