#include "plane/png.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "plane/file_writer.h"

namespace paramcurve {

namespace {

// libpng reports errors by a long jump back to the setjmp of the routine that called it. The
// routines that set it up keep only plain data in their frames, so the jump skips no destructor;
// the message is copied into this sink first.
struct TPngErrorSink {
  char Text[128] = {};
};

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* sink = static_cast<TPngErrorSink*>(png_get_error_ptr(png));
  std::snprintf(sink->Text, sizeof sink->Text, "%s", message);
  png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

std::string failure(std::string_view verb, const std::string& path, std::string_view reason) {
  std::string text = "cannot ";
  text += verb;
  text += ' ';
  text += path;
  text += ": ";
  text += reason;
  return text;
}

// libpng hands the encoded bytes here. A failed append becomes libpng's own error, raised
// outside the handler so that no exception is left behind by the jump.
void onPngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bool appended = true;
  try {
    bytes->append(reinterpret_cast<const char*>(data), length);
  } catch (const std::bad_alloc&) {
    appended = false;
  }
  if (!appended) png_error(png, "out of memory");
}

void onPngFlush(png_structp) {}

// Encodes the bitmap into memory, after what the bytes already hold. False, with the sink
// holding libpng's message.
bool encodePng(std::string& bytes, const TBitmap& bitmap, TPngErrorSink& sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  if (png == nullptr) {
    std::snprintf(sink.Text, sizeof sink.Text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, onPngWrite, onPngFlush);
  // A plot is long runs of one index: run-length matching compresses it nearly as well as the
  // default search, in a fraction of the time that dominates a whole render. The "up" filter
  // turns each row that repeats the one above into zeros, which makes the file a quarter smaller
  // at no cost. Runs need no distance beyond 1, so a 4 KiB window and a small hash suffice: the
  // default ones take some 70 fresh memory pages more, which run matching never reads.
  png_set_compression_strategy(png, Z_RLE);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_window_bits(png, 12);
  png_set_compression_mem_level(png, 4);
  const auto width = static_cast<png_uint_32>(bitmap.Width());
  const auto height = static_cast<png_uint_32>(bitmap.Height());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  const TColorTable& table = bitmap.ColorTable();
  for (std::size_t i = 0; i < 256; ++i) {
    palette[i] = png_color{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue};
  }
  png_set_PLTE(png, info, palette, 256);
  png_write_info(png, info);
  for (std::int32_t row = 0; row < bitmap.Height(); ++row) {
    png_write_row(png, bitmap.ScanLine(row));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string EncodePalettePng(const TBitmap& bitmap, std::string& bytes) {
  bytes.clear();
  TPngErrorSink sink;
  if (!encodePng(bytes, bitmap, sink)) {
    bytes.clear();
    return sink.Text[0] != '\0' ? std::string(sink.Text) : std::string("cannot encode the image");
  }
  return {};
}

std::string WritePalettePng(const std::string& path, const TBitmap& bitmap) {
  if (path.empty()) return failure("write", path, "empty file name");
  std::string bytes;
  const std::string reason = EncodePalettePng(bitmap, bytes);
  if (!reason.empty()) return failure("write", path, reason);
  return writeFileWhole(path, bytes);
}

namespace {

// Decodes an open file into the contents. False, with the sink holding libpng's message.
bool decodePng(std::FILE* file, TPngContents& contents, TPngErrorSink& sink) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &sink, onPngError, onPngWarning);
  if (png == nullptr) {
    std::snprintf(sink.Text, sizeof sink.Text, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  contents.Width = static_cast<std::int32_t>(width);
  contents.Height = static_cast<std::int32_t>(height);
  contents.ColourType = png_get_color_type(png, info);
  contents.BitDepth = png_get_bit_depth(png, info);
  png_colorp palette = nullptr;
  int entries = 0;
  if (png_get_PLTE(png, info, &palette, &entries) != 0) {
    contents.Palette.resize(static_cast<std::size_t>(entries));
    for (std::size_t i = 0; i < contents.Palette.size(); ++i) {
      contents.Palette[i] = TRGBQuad{palette[i].blue, palette[i].green, palette[i].red, 0};
    }
  }
  // Sized before the first row is read, so that no allocation happens under the long jump.
  contents.Pixels.assign(rowBytes * height, 0);
  for (png_uint_32 row = 0; row < height; ++row) {
    png_read_row(png, contents.Pixels.data() + rowBytes * row, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::string ReadPng(const std::string& path, TPngContents& contents) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return failure("read", path, std::strerror(errno));
  TPngErrorSink sink;
  contents = TPngContents{};
  const bool read = decodePng(file, contents, sink);
  std::fclose(file);
  if (!read) return failure("read", path, sink.Text);
  return {};
}

}  // namespace paramcurve
