// The command line alone, for builds without the desktop program (the sanitizer build).
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli.h"

int main(int argc, char** argv) {
  paramcurve::exitWhenOutOfMemory();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << "paramcurve: this build has no desktop program; try 'paramcurve --help'\n";
    return paramcurve::kExitUsage;
  }
  return paramcurve::runCli(args, std::cout, std::cerr);
}
