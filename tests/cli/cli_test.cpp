/*
 * Checks the command line's contract by exit code and output. Each parameterised case runs runCli
 * in process through cli() and compares the code, standard output and standard error. The cases
 * cover eval, compile, the parameter options and usage errors: 0 on success, 1 for a message from
 * the compiler or evaluator, 2 for a floating-point fault, 64 for a misused command line. The
 * remaining tests start the built binary through popen with standard error merged, so exit codes
 * and number formatting pass through a real process and a comma locale.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"
#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;

using test::cli;
using test::CliRun;

// One row of a suite: the arguments begin at the command, with no program name before them, as
// runCli takes them.
struct CliCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  const char* out;
  const char* err;  // nullptr: anything, as long as it is one line
};

class Commands : public testing::TestWithParam<CliCase> {};

TEST_P(Commands, FollowTheContract) {
  const auto& c = GetParam();
  const CliRun r = cli(c.args);
  EXPECT_EQ(r.code, c.code);
  EXPECT_EQ(r.out, c.out);
  if (c.err) {
    EXPECT_EQ(r.err, c.err);
  } else {
    // Asserted first: on an empty text, find returns npos and size() - 1 wraps to npos too, so the
    // check below would pass.
    ASSERT_FALSE(r.err.empty());
    // The only line end must be the last character: for "bad\n", find gives 3 and size() - 1 is 3.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
}

// The expected texts fix the printed form, the sign of a negative zero ("-0") included.
INSTANTIATE_TEST_SUITE_P(
    Eval, Commands,
    testing::Values(
        CliCase{"Value", {"eval", "3*sin(3*t)", "--t=0.5"}, 0, "2.9924849598121632\n", ""},
        CliCase{"DefaultTIsZero", {"eval", "T+1"}, 0, "1\n", ""},
        CliCase{"EquationMayBeginWithMinus", {"eval", "-2^2"}, 0, "-4\n", ""},
        CliCase{"OptionBeforeEquation", {"eval", "--t=2", "T*T"}, 0, "4\n", ""},
        CliCase{"NegativeT", {"eval", "T", "--t=-1.5"}, 0, "-1.5\n", ""},
        CliCase{"PlusT", {"eval", "T", "--t=+1e3"}, 0, "1000\n", ""},
        CliCase{"NegativeZero", {"eval", "-T"}, 0, "-0\n", ""},
        CliCase{"SmallValue", {"eval", "1/100000"}, 0, "1.0000000000000001e-05\n", ""},
        CliCase{"EndOfOptions", {"eval", "--", "T"}, 0, "0\n", ""},
        CliCase{"EvaluatorMessage", {"eval", "LN(T)"}, 1, "", "Nepřípustný argument logaritmu\n"},
        CliCase{"CompileMessage", {"eval", "2 * T"}, 1, "", "Chybny vyraz\n"},
        CliCase{"EmptyEquation", {"eval", ""}, 1, "", "Chybny vyraz\n"},
        CliCase{"Fault", {"eval", "EXP(1000)"}, 2, "", "Floating point overflow.\n"},
        CliCase{"InvalidFault",
                {"eval", "2^T", "--t=3e9"},
                2,
                "",
                "Invalid floating point operation.\n"},
        CliCase{"BadT", {"eval", "T", "--t=abc"}, 64, "", nullptr},
        CliCase{"EmptyT", {"eval", "T", "--t="}, 64, "", nullptr},
        CliCase{"UnknownOption", {"eval", "T", "--x=1"}, 64, "", nullptr},
        CliCase{"RepeatedOption", {"eval", "T", "--t=1", "--t=2"}, 64, "", nullptr},
        CliCase{"NoEquation", {"eval"}, 64, "", nullptr},
        CliCase{"TwoEquations", {"eval", "T", "T"}, 64, "", nullptr}),
    test::CaseName());

// The first output line is the equation as the compiler gives it back, then one line for each step
// of the compiled program. A 401-digit literal overflows while it is compiled, so compile also
// ends with 2.
INSTANTIATE_TEST_SUITE_P(
    Compile, Commands,
    testing::Values(
        CliCase{"Program",
                {"compile", "3*sin(3*t)"},
                0,
                "3*<C8>(3*T)\n$ 3\n$ 3\nT 0\n* 0\n<C8> 0\n* 0\n",
                ""},
        CliCase{"Pi", {"compile", "2*PI"}, 0, "2*P\n$ 2\n$ 3.1415926535897931\n* 0\n", ""},
        CliCase{"Negation", {"compile", "-X+1"}, 0, "<C7>X+1\nX 0\n<C7> 0\n$ 1\n+ 0\n", ""},
        CliCase{"EmptyProgram", {"compile", "()"}, 0, "()\n", ""},
        CliCase{"BadNumber", {"compile", "1..2"}, 1, "", "Chybne cislo\n"},
        CliCase{"BadExpression", {"compile", ")("}, 1, "", "Chybny vyraz\n"},
        CliCase{"Overflow",
                {"compile", "1" + std::string(400, '0')},
                2,
                "",
                "Floating point overflow.\n"},
        CliCase{"NoOptions", {"compile", "T", "--t=1"}, 64, "", nullptr}),
    test::CaseName());

// The letters besides T, read as the number fields are; T has no such option and no other letter
// has one.
INSTANTIATE_TEST_SUITE_P(
    Parameters, Commands,
    testing::Values(
        CliCase{"OneParameter", {"eval", "K*T", "--param-K=2.5", "--t=2"}, 0, "5\n", ""},
        CliCase{"EveryLetter",
                {"eval", "R+S+Z+K+N+X+Y", "--param-R=1", "--param-S=2", "--param-Z=4",
                 "--param-K=8", "--param-N=16", "--param-X=32", "--param-Y=64"},
                0,
                "127\n",
                ""},
        CliCase{"SixByteReal", {"eval", "K", "--param-K=0.1"}, 0, "0.10000000000002274\n", ""},
        CliCase{"NotSetIsZero", {"eval", "N+1"}, 0, "1\n", ""},
        CliCase{
            "FaultReadingIt", {"eval", "K", "--param-K=1e39"}, 2, "", "Floating point overflow.\n"},
        CliCase{"NoTParameter",
                {"eval", "T", "--param-T=1"},
                64,
                "",
                "paramcurve: unknown option '--param-T=1' for eval (try 'paramcurve --help')\n"},
        CliCase{"NoQParameter",
                {"eval", "T", "--param-Q=1"},
                64,
                "",
                "paramcurve: unknown option '--param-Q=1' for eval (try 'paramcurve --help')\n"},
        CliCase{"SliderEndsAreRenderOnly", {"eval", "K", "--param-K-to=1"}, 64, "", nullptr},
        CliCase{"RenderHasNoTParameter",
                {"render", "--output=a.png", "--param-T=1"},
                64,
                "",
                "paramcurve: unknown option '--param-T=1' for render (try 'paramcurve --help')\n"}),
    test::CaseName());

// With no command, an unknown one or an unknown global option, the command line ends with 64 and a
// one-line message.
INSTANTIATE_TEST_SUITE_P(
    Usage, Commands,
    testing::Values(CliCase{"UnknownCommand", {"plot"}, 64, "", nullptr},
                    CliCase{"NoCommand", {}, 64, "", nullptr},
                    CliCase{"UnknownGlobalOption", {"--frobnicate"}, 64, "", nullptr}),
    test::CaseName());

TEST(CliTest, HelpAndVersionGoToStdout) {
  const CliRun help = cli({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("paramcurve eval EQUATION"), std::string::npos);
  const CliRun version = cli({"--version"});
  EXPECT_EQ(version.code, 0);
  // rfind from position 0 finds the text only at the start, so this checks a prefix.
  EXPECT_EQ(version.out.rfind("paramcurve ", 0), 0u);
}

// The real binary, through a shell: main() must forward its arguments unchanged.
CliRun binary(const std::string& args) {
  // The binary's path is quoted for the shell, but args go in as written, so callers quote
  // anything the shell would split or expand. Standard error is merged into out, and err stays
  // empty.
  const std::string cmd = std::string("'") + PARAMCURVE_BINARY + "' " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 256> buf{};
  while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  const int status = pclose(pipe);
  // pclose returns the wait status; WEXITSTATUS takes the exit code out of it.
  return {WEXITSTATUS(status), out, ""};
}

TEST(CliBinaryTest, EvalPrintsExactValue) {
  const CliRun r = binary("eval '-2^2'");
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "-4\n");
}

TEST(CliBinaryTest, MessagesAndFaultsKeepTheirExitCodes) {
  // Division by zero is a message and ends with 1, while 0^(-1) is a fault and ends with 2.
  EXPECT_EQ(binary("eval '1/0'").out, "Dělení nulou\n");
  EXPECT_EQ(binary("eval '1/0'").code, 1);
  EXPECT_EQ(binary("eval '0^(-1)'").code, 2);
  EXPECT_EQ(binary("nonsense").code, 64);
}

// The y axis's labels fall just right of the surface here; they once crashed the program.
TEST(CliBinaryTest, RenderWithLabelsBesideTheSurface) {
  const std::string png = testing::TempDir() + "beside.png";
  const CliRun r =
      binary("render --x-from=-10 --x-to=0.5 --y-from=-3.5 --y-to=12 --output='" + png + "'");
  EXPECT_EQ(r.code, 0) << r.out;
  // The file is removed whatever the checks above found.
  EXPECT_EQ(r.out, "points=501\n");
  std::remove(png.c_str());
}

TEST(CliBinaryTest, CommaLocaleDoesNotChangeNumbers) {
  // Under this locale the decimal separator is a comma; the expected 3.75 is 1.5 × 2.5, so the
  // equation reads "1,5" as 1.5, and --t and the output keep the point.
  const std::string cmd =
      std::string("LC_ALL=cs_CZ.UTF-8 '") + PARAMCURVE_BINARY + "' eval '1,5*T' --t=2.5 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  std::array<char, 64> buf{};
  std::string out;
  while (fgets(buf.data(), buf.size(), pipe)) out += buf.data();
  // A status of 0 means the binary exited normally with code 0.
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, "3.75\n");
}

}  // namespace
}  // namespace paramcurve
