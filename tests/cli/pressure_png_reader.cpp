// Polls a PNG file while other processes replace it, and fails on the first read that is not
// a whole 500 x 500 palette PNG. Once the file has appeared it must never be missing again.
// Usage: pressure_png_reader FILE STOPFILE
// Reads until STOPFILE exists, then once more; prints the number of whole reads.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "plane/png.h"

namespace {

// Empty when the read was whole, otherwise what was wrong.
std::string readWhole(const std::string& path) {
  paramcurve::TPngContents png;
  const std::string failure = paramcurve::ReadPng(path, png);
  if (!failure.empty()) return failure;
  if (png.Width != 500 || png.Height != 500 || png.ColourType != 3 || png.BitDepth != 8 ||
      png.Palette.size() != 256 || png.Pixels.size() != 500u * 500u) {
    return "not the 500 x 500 palette image";
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FILE STOPFILE\n", argv[0]);
    return 64;
  }
  const std::string path = argv[1];
  const std::filesystem::path stop = argv[2];
  bool seen = false;
  long reads = 0;
  for (bool last = false;;) {
    last = std::filesystem::exists(stop);
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
      seen = true;
      if (const std::string wrong = readWhole(path); !wrong.empty()) {
        std::printf("FAIL: read %ld: %s\n", reads + 1, wrong.c_str());
        return 1;
      }
      ++reads;
    } else if (seen) {
      std::printf("FAIL: the file went missing after read %ld\n", reads);
      return 1;
    }
    if (last) break;
  }
  std::printf("reads=%ld\n", reads);
  return reads > 0 ? 0 : 1;
}
