// paramcurve render --output: what the name points at is written, never replaced by something
// else, and standard output carries the image alone. Every case runs the real program against
// a scratch folder of its own; no test names anything outside that folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "cli/cli.h"
#include "panel/control_panel.h"
#include "panel/plot_export.h"
#include "panel/start_up.h"
#include "plane/draw2d.h"
#include "plane/png.h"
#include "run_program.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

namespace fs = std::filesystem;
using test::ProgramRun;
using test::TempFolder;

// The PNG that render writes for the initial fields.
const std::string& defaultPng() {
  // Built once per test process and reused by every case. A fresh plane is started up, drawn with
  // default fields and encoded as a palette PNG, which is what render with no field options must
  // write.
  static const std::string bytes = [] {
    auto plane = std::make_unique<TDraw2D>();
    StartUpPlane(*plane);
    TControl_Panel panel;
    panel.Param_Curve(TPanelTexts{}, *plane);
    std::string png;
    EXPECT_EQ(EncodePalettePng(plane->Image1.Picture, png), "");
    return png;
  }();
  return bytes;
}

mode_t currentUmask() {
  // The umask can only be read by setting it, so it is set to 0 and at once restored. New files
  // get 0666 with the mask's bits cleared.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

mode_t permissionBits(const fs::path& file) {
  // stat follows symbolic links, so for a link this gives the target's permission bits.
  struct stat st {};
  EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
  return st.st_mode & 0777;
}

// Reads whatever a pipe or a socket's connections bring, without ever blocking.
class Receiver {
 public:
  // Closes the listening socket and the reader, whichever were opened.
  ~Receiver() {
    for (const int fd : {listener_, reader_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  void readFrom(int fd) { reader_ = fd; }
  void acceptOn(int fd) { listener_ = fd; }
  bool active() const { return reader_ >= 0 || listener_ >= 0; }

  // Called repeatedly while the program runs, so a pipe or socket is drained as the program
  // writes.
  void poll() {
    if (listener_ >= 0 && reader_ < 0) {
      // accept4 returns -1 while no connection is pending, and then the next poll tries again. The
      // accepted socket is non-blocking, like the listener.
      reader_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    }
    if (reader_ < 0) return;
    char buf[4096];
    for (;;) {
      const ssize_t n = ::read(reader_, buf, sizeof buf);
      // A read returns 0 at end of stream and -1 when no data is ready on a non-blocking
      // descriptor. Either way the poll ends without waiting.
      if (n <= 0) return;
      received_.append(buf, static_cast<std::size_t>(n));
    }
  }
  const std::string& received() const { return received_; }

 private:
  // Both descriptors are -1 until set; a negative value means there is nothing to poll or close.
  int listener_ = -1, reader_ = -1;
  std::string received_;
};

// What the output name is made to point at before the run; a non-empty skip says why the case
// cannot be set up on this machine.
struct Prepared {
  std::string output;
  std::string skip;
};

struct OutputCase {
  const char* name;
  // Sets up what the output name points at before the run; it may give the receiver a descriptor
  // to drain.
  std::function<Prepared(const TempFolder&, Receiver&)> prepare;
  int code;
  // Runs after the program ends, checking the target, the run's output and what the receiver
  // collected.
  std::function<void(const TempFolder&, const ProgramRun&, const Receiver&)> check;
};
using test::PrintTo;

Prepared writeOld(const fs::path& file, mode_t mode) {
  // Different bytes from any PNG, so a file that was not rewritten shows up in the comparison.
  std::ofstream(file) << "what was there before";
  ::chmod(file.c_str(), mode);
  return {file.string(), ""};
}

const OutputCase kOutputCases[] = {
    {"NewName",
     [](const TempFolder& f, Receiver&) {
       return Prepared{(f / "plot.png").string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver&) {
       EXPECT_EQ(test::fileBytes(f / "plot.png"), defaultPng());
       // A new file gets the ordinary create mode, 0666 less the umask.
       EXPECT_EQ(permissionBits(f / "plot.png"), 0666 & ~currentUmask());
     }},
    {"ExistingFileKeepsItsMode",
     [](const TempFolder& f, Receiver&) { return writeOld(f / "plot.png", 0600); }, kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver&) {
       EXPECT_EQ(test::fileBytes(f / "plot.png"), defaultPng());
       // An existing file is rewritten with its own mode, not replaced by a file with default
       // permissions.
       EXPECT_EQ(permissionBits(f / "plot.png"), 0600u);
     }},
    {"SymlinkReplacesItsTarget",
     [](const TempFolder& f, Receiver&) {
       fs::create_directory(f / "real");
       writeOld(f / "real" / "target.png", 0640);
       fs::create_symlink("real/target.png", f / "link.png");
       return Prepared{(f / "link.png").string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver&) {
       // The link stays a link with the same text; only its target's bytes change, and the target
       // keeps 0640.
       ASSERT_TRUE(fs::is_symlink(f / "link.png"));
       EXPECT_EQ(fs::read_symlink(f / "link.png"), "real/target.png");
       EXPECT_EQ(test::fileBytes(f / "real" / "target.png"), defaultPng());
       EXPECT_EQ(permissionBits(f / "real" / "target.png"), 0640u);
     }},
    {"DanglingSymlinkCreatesItsTarget",
     [](const TempFolder& f, Receiver&) {
       fs::create_directory(f / "real");
       fs::create_symlink("real/new.png", f / "link.png");
       return Prepared{(f / "link.png").string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver&) {
       ASSERT_TRUE(fs::is_symlink(f / "link.png"));
       EXPECT_EQ(test::fileBytes(f / "real" / "new.png"), defaultPng());
       // A dangling link's target is created with the ordinary create mode.
       EXPECT_EQ(permissionBits(f / "real" / "new.png"), 0666 & ~currentUmask());
     }},
    {"NamedPipeIsWrittenThrough",
     [](const TempFolder& f, Receiver& receiver) {
       const fs::path pipe = f / "pipe.png";
       if (::mkfifo(pipe.c_str(), 0600) != 0) return Prepared{"", "mkfifo refused"};
       // Opened for reading first, without blocking, so that the program's open does not wait.
       receiver.readFrom(::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
       return Prepared{pipe.string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver& receiver) {
       // The name stays a pipe, and the PNG arrived through it.
       EXPECT_TRUE(fs::is_fifo(f / "pipe.png"));
       EXPECT_EQ(receiver.received(), defaultPng());
     }},
    {"SocketIsWrittenThrough",
     [](const TempFolder& f, Receiver& receiver) {
       const fs::path socketPath = f / "socket.png";
       sockaddr_un address{};
       address.sun_family = AF_UNIX;
       // sun_path has a fixed size and needs room for the terminating NUL, hence >=.
       if (socketPath.string().size() >= sizeof address.sun_path) {
         return Prepared{"", "scratch folder's name too long for a socket"};
       }
       std::strcpy(address.sun_path, socketPath.c_str());
       const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
       // Handed to the receiver before bind, so its destructor closes the socket even when setup
       // is skipped.
       receiver.acceptOn(fd);
       if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
           ::listen(fd, 1) != 0) {
         return Prepared{"", std::string("cannot listen on a socket: ") + std::strerror(errno)};
       }
       return Prepared{socketPath.string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver& receiver) {
       // The name stays a socket, and the PNG arrived over a connection to it.
       EXPECT_TRUE(fs::is_socket(f / "socket.png"));
       EXPECT_EQ(receiver.received(), defaultPng());
     }},
    {"CharacterDeviceStaysADevice",
     [](const TempFolder& f, Receiver&) {
       // The null device's numbers, made in the scratch folder: writing it discards the bytes.
       const fs::path node = f / "null.png";
       // mknod of a device node may be refused without privilege; the case is then skipped.
       if (::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
         return Prepared{"", std::string("mknod refused: ") + std::strerror(errno)};
       }
       // The node may exist yet not open as a device where the file system forbids devices, so an
       // open is tried before the run.
       const int fd = ::open(node.c_str(), O_WRONLY | O_CLOEXEC);
       if (fd < 0) {
         return Prepared{"", std::string("the node cannot be opened here (a file system without "
                                         "devices?): ") +
                                 std::strerror(errno)};
       }
       ::close(fd);
       return Prepared{node.string(), ""};
     },
     kExitOk,
     [](const TempFolder& f, const ProgramRun&, const Receiver&) {
       struct stat st {};
       // lstat looks at the node itself: it must still be a character device with the same
       // numbers, not a regular file put in its place.
       ASSERT_EQ(::lstat((f / "null.png").c_str(), &st), 0);
       EXPECT_TRUE(S_ISCHR(st.st_mode));
       EXPECT_EQ(st.st_rdev, makedev(1, 3));
     }},
    {"DirectoryIsRefused",
     [](const TempFolder& f, Receiver&) {
       fs::create_directory(f / "plot.png");
       return Prepared{(f / "plot.png").string(), ""};
     },
     kExitCantWrite,
     [](const TempFolder& f, const ProgramRun& run, const Receiver&) {
       // The folder is left in place and empty, and the message names the path with the system's
       // reason.
       EXPECT_TRUE(fs::is_directory(f / "plot.png"));
       EXPECT_TRUE(fs::is_empty(f / "plot.png"));
       EXPECT_EQ(run.err,
                 "paramcurve: cannot write " + (f / "plot.png").string() + ": Is a directory\n");
     }},
    {"LinkLoopIsRefused",
     [](const TempFolder& f, Receiver&) {
       // A link pointing at itself, so opening the name fails with too many levels of symbolic
       // links.
       fs::create_symlink("loop.png", f / "loop.png");
       return Prepared{(f / "loop.png").string(), ""};
     },
     kExitCantWrite,
     [](const TempFolder& f, const ProgramRun& run, const Receiver&) {
       EXPECT_EQ(fs::read_symlink(f / "loop.png"), "loop.png");
       EXPECT_EQ(run.err, "paramcurve: cannot write " + (f / "loop.png").string() +
                              ": Too many levels of symbolic links\n");
     }},
};

// Every entry under the folder, however deep.
std::vector<std::string> entriesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  // The iterator does not follow directory symlinks, and only each entry's last name component is
  // collected.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class OutputTargetTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputTargetTest, WritesWhatTheNamePointsAt) {
  const OutputCase& c = GetParam();
  const TempFolder folder;
  Receiver receiver;
  const Prepared setup = c.prepare(folder, receiver);
  // GTEST_SKIP ends the test here and marks it skipped.
  if (!setup.skip.empty()) GTEST_SKIP() << setup.skip;

  // The receiver is polled while the program runs, so what the program writes to a pipe or socket
  // is read as it comes. The run is given up after 30 seconds.
  const ProgramRun run = test::runProgram(PARAMCURVE_BINARY, {"render", "--output=" + setup.output},
                                          std::chrono::seconds(30), [&] { receiver.poll(); });
  ASSERT_TRUE(run.started);
  ASSERT_FALSE(run.timedOut) << "render did not end";
  EXPECT_EQ(run.code, c.code) << run.err;
  // Only a successful run prints its points line, 501 for the default fields.
  EXPECT_EQ(run.out, c.code == kExitOk ? "points=501\n" : "");
  c.check(folder, run, receiver);
  // No entry starting with ".paramcurve-" may remain anywhere in the folder, whether the run
  // succeeded or was refused.
  for (const std::string& name : entriesUnder(folder.path())) {
    EXPECT_EQ(name.rfind(".paramcurve-", 0), std::string::npos) << "temporary left: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTargetTest, ::testing::ValuesIn(kOutputCases),
                         [](const auto& p) { return std::string(p.param.name); });

// With --output=- standard output holds the image's bytes and nothing else; the count goes to
// standard error.
TEST(StandardOutputTest, HoldsTheImageAlone) {
  const ProgramRun png = test::runProgram(PARAMCURVE_BINARY, {"render", "--output=-"});
  ASSERT_TRUE(png.started && !png.timedOut);
  EXPECT_EQ(png.code, kExitOk);
  // With the image on standard output, the points line moves to standard error so the two never
  // mix.
  EXPECT_TRUE(png.out == defaultPng()) << "stdout holds " << png.out.size() << " bytes";
  EXPECT_EQ(png.err, "points=501\n");

  const ProgramRun svg =
      test::runProgram(PARAMCURVE_BINARY, {"render", "--output=-", "--format=svg", "--no-axes"});
  ASSERT_TRUE(svg.started && !svg.timedOut);
  EXPECT_EQ(svg.code, kExitOk);
  TPanelTexts fields;
  fields.CheckBox1 = false;
  // The SVG on standard output must equal plotSvg for default fields with CheckBox1, the axes,
  // off, matching --no-axes.
  EXPECT_EQ(svg.out, plotSvg(fields));
  EXPECT_EQ(svg.err, "points=501\n");
}

// A name for one of the program's own descriptors means that open file, as in a shell's
// redirection: here standard output, a regular file, gets the image and then the count after
// it. Replacing the file would leave the count to a file that no name reaches any more.
TEST(StandardOutputTest, DescriptorNameWritesTheOpenFile) {
  // In the child, /proc/self/fd/1 names its own standard output, which runProgram collects.
  const ProgramRun run =
      test::runProgram(PARAMCURVE_BINARY, {"render", "--output=/proc/self/fd/1"});
  ASSERT_TRUE(run.started && !run.timedOut);
  EXPECT_EQ(run.code, kExitOk) << run.err;
  // The image comes first and the points line follows in the same open file, because the name was
  // written through and not replaced.
  EXPECT_TRUE(run.out == defaultPng() + "points=501\n")
      << "stdout holds " << run.out.size() << " bytes";
}

// A message still writes the image, and its line goes to standard error as always.
TEST(StandardOutputTest, MessageKeepsItsLineOnStandardError) {
  std::ostringstream out, err;
  // The in-process runCli writes the image bytes to out even though the formula fails and the run
  // exits with kExitMessage.
  EXPECT_EQ(runCli({"render", "--output=-", "--x=ln(T)"}, out, err), kExitMessage);
  // The 8-byte PNG signature; the explicit length keeps the string to exactly those bytes.
  EXPECT_EQ(out.str().substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  const std::string line = err.str();
  // The message is one line on standard error.
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

struct FormatCase {
  const char* name;
  std::vector<std::string> options;  // besides --output
  const char* file;
  int code;
  const char* starts;  // the first bytes of the file; nullptr: no file is written
};

class FormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, NameAndOptionChooseTheFormat) {
  const FormatCase& c = GetParam();
  const TempFolder folder;
  const fs::path file = folder / c.file;
  std::vector<std::string> args{"render", "--output=" + file.string()};
  args.insert(args.end(), c.options.begin(), c.options.end());
  std::ostringstream out, err;
  EXPECT_EQ(runCli(args, out, err), c.code) << err.str();
  // A refused format leaves the folder empty and prints one usage line.
  if (c.starts == nullptr) {
    EXPECT_TRUE(fs::is_empty(folder.path()));
    const std::string line = err.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    return;
  }
  const std::string bytes = test::fileBytes(file);
  // Only the leading bytes are compared, enough to tell PNG from SVG.
  EXPECT_EQ(bytes.substr(0, std::strlen(c.starts)), c.starts);
}

// The opening bytes of the PNG signature and of an XML declaration, which an SVG file starts with.
constexpr const char* kPngStart = "\x89PNG";
constexpr const char* kSvgStart = "<?xml";

// A name without an ending gives PNG, an .svg ending in any case gives SVG, and --format wins over
// the name. An unknown or empty --format is a usage error.
INSTANTIATE_TEST_SUITE_P(
    Choices, FormatTest,
    ::testing::Values(
        FormatCase{"PngByDefault", {}, "plot", kExitOk, kPngStart},
        FormatCase{"SvgByName", {}, "plot.svg", kExitOk, kSvgStart},
        FormatCase{"SvgByNameInAnyCase", {}, "plot.SvG", kExitOk, kSvgStart},
        FormatCase{"PngOverridesName", {"--format=png"}, "plot.svg", kExitOk, kPngStart},
        FormatCase{"SvgOverridesName", {"--format=svg"}, "plot.png", kExitOk, kSvgStart},
        FormatCase{"UnknownFormat", {"--format=jpeg"}, "plot.png", kExitUsage, nullptr},
        FormatCase{"EmptyFormat", {"--format="}, "plot.png", kExitUsage, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ImageFormatTest, FollowsTheNameEnding) {
  // Only a name ending in ".svg", compared without regard to case, gives SVG, even ".svg" alone.
  // "svg" with no dot, ".svgz" and the empty name give PNG.
  EXPECT_EQ(imageFormatFor("a.svg"), TImageFormat::Svg);
  EXPECT_EQ(imageFormatFor("A.SVG"), TImageFormat::Svg);
  EXPECT_EQ(imageFormatFor(".svg"), TImageFormat::Svg);
  EXPECT_EQ(imageFormatFor("svg"), TImageFormat::Png);
  EXPECT_EQ(imageFormatFor("a.svgz"), TImageFormat::Png);
  EXPECT_EQ(imageFormatFor("a.png"), TImageFormat::Png);
  EXPECT_EQ(imageFormatFor(""), TImageFormat::Png);
}

}  // namespace
}  // namespace paramcurve
