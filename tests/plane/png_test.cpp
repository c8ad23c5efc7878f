// The palette PNG writer and reader.
#include "plane/png.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/surface.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::FolderEntries;
using test::ScratchFolder;
using test::SurfaceBytes;

// A small surface with every palette index in it, so that the bytes cannot pass by accident.
TBitmap patternBitmap(std::int32_t width, std::int32_t height) {
  TBitmap bitmap;
  bitmap.SetSize(width, height);
  bitmap.SetColorTable(FixedPalette());
  for (std::int32_t r = 0; r < height; ++r) {
    std::uint8_t* row = bitmap.ScanLine(r);
    // Each row is shifted by seven indices, so rows differ from one another, and the cast wraps
    // any index above 255.
    for (std::int32_t c = 0; c < width; ++c) row[c] = static_cast<std::uint8_t>(r * 7 + c);
  }
  return bitmap;
}

TEST(PngTest, RoundTripKeepsPaletteAndBytes) {
  const auto folder = ScratchFolder();
  const TBitmap bitmap = patternBitmap(37, 21);  // rows padded in memory, not in the file
  const std::string path = (folder / "pattern.png").string();
  // An empty text means success, and any other text is the reason for the failure.
  ASSERT_EQ(WritePalettePng(path, bitmap), "");

  TPngContents png;
  ASSERT_EQ(ReadPng(path, png), "");
  EXPECT_EQ(png.Width, 37);
  EXPECT_EQ(png.Height, 21);
  EXPECT_EQ(png.ColourType, 3);
  EXPECT_EQ(png.BitDepth, 8);
  const TColorTable palette = FixedPalette();
  ASSERT_EQ(png.Palette.size(), 256u);
  for (std::size_t i = 0; i < 256; ++i) EXPECT_EQ(png.Palette[i], palette[i]) << "entry " << i;
  // SurfaceBytes drops the in-memory row padding, matching the unpadded rows read back from the
  // file.
  EXPECT_EQ(png.Pixels, SurfaceBytes(bitmap));
  // A single entry shows that no temporary file was left behind.
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"pattern.png"});
}

TEST(PngTest, ReplacesAnExistingFileWhole) {
  const auto folder = ScratchFolder();
  const std::string path = (folder / "plot.png").string();
  // A one-mebibyte file of 'x' stands there first, so a writer that kept the old length would
  // leave trailing bytes after the PNG.
  std::ofstream(path) << std::string(1 << 20, 'x');
  ASSERT_EQ(WritePalettePng(path, patternBitmap(8, 8)), "");
  TPngContents png;
  ASSERT_EQ(ReadPng(path, png), "");
  EXPECT_EQ(png.Pixels, SurfaceBytes(patternBitmap(8, 8)));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"plot.png"});
}

TEST(PngTest, MissingFolderFailsNamingTheFile) {
  const auto folder = ScratchFolder();
  const std::string path = (folder / "absent" / "plot.png").string();
  const std::string failure = WritePalettePng(path, patternBitmap(4, 4));
  EXPECT_NE(failure.find(path), std::string::npos) << failure;
  // The failure must be a single line that names the path, and no file or partial folder may be
  // created.
  EXPECT_EQ(failure.find('\n'), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(FolderEntries(folder).empty());
}

// The rename is refused when the target is a folder: the finished temporary must go as well.
TEST(PngTest, FailedRenameLeavesNoTemporary) {
  const auto folder = ScratchFolder();
  const auto target = folder / "plot.png";
  // A directory under the target name makes the final rename fail after the temporary is written.
  std::filesystem::create_directory(target);
  const std::string failure = WritePalettePng(target.string(), patternBitmap(4, 4));
  EXPECT_NE(failure.find(target.string()), std::string::npos) << failure;
  EXPECT_TRUE(std::filesystem::is_directory(target));
  EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"plot.png"});
}

TEST(PngTest, ReadingAFileThatIsNoPngFails) {
  const auto folder = ScratchFolder();
  const std::string path = (folder / "not.png").string();
  std::ofstream(path) << "not a png";
  TPngContents png;
  const std::string failure = ReadPng(path, png);
  EXPECT_NE(failure.find(path), std::string::npos) << failure;
}

}  // namespace
}  // namespace paramcurve
