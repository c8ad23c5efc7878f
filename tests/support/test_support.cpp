/*
 * Provides the folders that tests write files into. The output root is fixed at build time by
 * PARAMCURVE_TEST_OUTPUT_DIR, ScratchFolder empties and recreates one subfolder per running test,
 * and FolderEntries lists a folder's file names in sorted order so that tests can compare them
 * exactly.
 */
#include "support/test_support.h"

#include <algorithm>

namespace paramcurve::test {

std::filesystem::path TestOutputFolder() {
  return std::filesystem::path(PARAMCURVE_TEST_OUTPUT_DIR);
}

std::filesystem::path ScratchFolder() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  // Parameterised test names contain '/', which would otherwise open nested folders.
  std::replace(name.begin(), name.end(), '/', '_');
  const std::filesystem::path folder = TestOutputFolder() / "scratch" / name;
  // Clearing the folder first means leftovers from an earlier run never reach a test's checks.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator yields entries in no fixed order, so sorting keeps comparisons stable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace paramcurve::test
