// Files the panel's tests write: a scratch folder in the build tree, and the golden images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "plane/bitmap.h"

namespace paramcurve::testing {

// A fresh, empty folder under the build's test output, named after the running test.
std::filesystem::path ScratchFolder();

// The surface's bytes, row after row, without the rows' padding.
std::vector<std::uint8_t> SurfaceBytes(const TBitmap& bitmap);

// The names of the files in a folder, sorted.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder);

}  // namespace paramcurve::testing
