// What every test program shares: names and printing for tables of cases, the fault an action
// ends with, and the scratch folders that tests write files into. The surface's bytes, which
// need the plane, are in surface.h.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/fpu.h"

namespace paramcurve::test {

// Names a value-parameterised case by its table entry's `name`.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return std::string(info.param.name);
  }
};

template <class Case>
concept NamedCase = requires(const Case& c) {
  std::string_view(c.name);
};

// Prints a case by its `name`, so that a failure says which row of the table failed. A test
// file takes it with `using test::PrintTo;` in the namespace that holds its case structs;
// being more constrained than GoogleTest's own template, it is the one chosen there.
template <class Case>
requires NamedCase<Case>
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The fault that `action` ends with; a test failure if it ends without one.
FaultKind faultOf(auto&& action) {
  try {
    action();
  } catch (const FloatFault& f) {
    return f.kind();
  }
  ADD_FAILURE() << "no fault";
  return FaultKind::Overflow;
}

// The build tree's folder for what tests leave behind to be looked at.
std::filesystem::path TestOutputFolder();

// A fresh, empty folder under the test output, named after the running test.
std::filesystem::path ScratchFolder();

// The names of the files in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace paramcurve::test
