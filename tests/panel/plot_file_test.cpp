// The plot file: its exact bytes, the round trip of awkward texts, what a valid file reads to,
// and the refusal of every kind of bad file, by content and on the file system.
#include "panel/plot_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/test_support.h"

namespace paramcurve {
namespace {

using test::PrintTo;
using Kind = TPlotFileReading::Kind;
namespace fs = std::filesystem;

constexpr std::string_view kDefaultFile =
    "paramcurve-plot 1\n"
    "x = \"3*sin(3*t)\"\n"
    "y = \"3*cos(5*t)\"\n"
    "x-from = \"-4\"\n"
    "x-to = \"4\"\n"
    "y-from = \"-4\"\n"
    "y-to = \"4\"\n"
    "t-from = \"0\"\n"
    "t-to = \"6.2833\"\n"
    "segments = \"500\"\n"
    "axes = yes\n";

// Every field, one by one, so that a failure names the field (and not a megabyte of text).
void expectSameFields(const TPanelTexts& got, const TPanelTexts& want) {
  for (const TFieldRow& row : kFieldRows) {
    if (row.kind == TFieldKind::Flag) {
      EXPECT_EQ(FieldFlag(got, row.field), FieldFlag(want, row.field)) << row.name;
    } else if (FieldText(got, row.field) != FieldText(want, row.field)) {
      const std::string& g = FieldText(got, row.field);
      const std::string& w = FieldText(want, row.field);
      ADD_FAILURE() << row.name << ": read " << g.size() << " bytes "
                    << ::testing::PrintToString(g.substr(0, 80)) << ", wrote " << w.size()
                    << " bytes " << ::testing::PrintToString(w.substr(0, 80));
    }
  }
}

std::string everyByte(int from, int to) {
  std::string s;
  for (int c = from; c <= to; ++c) s += static_cast<char>(c);
  return s;
}

TPanelTexts with(TPanelField field, std::string text) {
  TPanelTexts fields;
  FieldText(fields, field) = std::move(text);
  return fields;
}

std::string fileWith(std::string_view lines) {
  return std::string(kPlotFileFirstLine) + "\n" + std::string(lines);
}

// --- writing ----------------------------------------------------------------------------------

TEST(PlotFileWrite, TheDefaultFieldsGiveEveryFieldInTableOrder) {
  EXPECT_EQ(plotFileText(TPanelTexts{}), kDefaultFile);
}

TEST(PlotFileWrite, TextsAreQuotedWithTheirEscapesAndAxesOffIsNo) {
  TPanelTexts fields;
  fields.EditEq1 = " a\"b\\c ";
  fields.EditEq2 = "\n\t\r\x01\x1F\x7F";
  fields.EditX1 = std::string("\0", 1);
  // Latin-1 bytes: the control characters 0x80 to 0x9F (0x80 is the panel's mark of a character
  // it cannot hold) escaped, the letters from 0xA0 on as the UTF-8 of their character.
  fields.EditX2 = "\x80\x9F\xA0\xE9\xFF";
  fields.EditY1 = "";
  fields.CheckBox1 = false;
  EXPECT_EQ(plotFileText(fields),
            "paramcurve-plot 1\n"
            "x = \" a\\\"b\\\\c \"\n"
            "y = \"\\n\\t\\r\\x01\\x1F\\x7F\"\n"
            "x-from = \"\\x00\"\n"
            "x-to = \"\\x80\\x9F\xC2\xA0\xC3\xA9\xC3\xBF\"\n"
            "y-from = \"\"\n"
            "y-to = \"4\"\n"
            "t-from = \"0\"\n"
            "t-to = \"6.2833\"\n"
            "segments = \"500\"\n"
            "axes = no\n");
}

// A plot of several curves is version 2: each later curve's equations always, its other texts
// where they differ from curve 1's initial ones, a colour or hidden flag where it differs from
// the curve's own default; nothing of a curve beyond the count.
TEST(PlotFileWrite, SeveralCurvesAreVersion2WithOnlyWhatDiffers) {
  TPanelTexts fields;
  fields.Curves.Count = 3;
  fields.Hidden1 = true;
  LaterCurve(fields, 2).Eq1 = "cos(t)";
  LaterCurve(fields, 3).Colour = "black";
  LaterCurve(fields, 3).T1 = "1";
  LaterCurve(fields, 4).Eq1 = "never written";
  EXPECT_EQ(plotFileText(fields), "paramcurve-plot 2\n" + std::string(kDefaultFile.substr(18)) +
                                      "hidden = yes\n"
                                      "x.2 = \"cos(t)\"\n"
                                      "y.2 = \"3*cos(5*t)\"\n"
                                      "x.3 = \"3*sin(3*t)\"\n"
                                      "y.3 = \"3*cos(5*t)\"\n"
                                      "t-from.3 = \"1\"\n"
                                      "colour.3 = \"black\"\n");
  // Curve 2 in the colour it takes anyway, shown: nothing of version 2 but its equations.
  TPanelTexts same;
  same.Colour1 = "blue";
  EXPECT_EQ(plotFileText(same), kDefaultFile);
}

// --- the round trip ---------------------------------------------------------------------------

struct RoundTripCase {
  const char* name;
  TPanelTexts fields;
};

std::vector<RoundTripCase> roundTripCases() {
  std::vector<RoundTripCase> cases;
  cases.push_back({"Defaults", {}});
  TPanelTexts spaces;
  spaces.EditEq1 = "  3*sin(3*t)  ";
  spaces.EditX1 = "-4 ";  // reads 4: the trailing space is what the user typed
  spaces.EditX2 = " 4";
  spaces.EditSeg = " ";
  spaces.CheckBox1 = false;
  cases.push_back({"SpacesAtBothEnds", spaces});
  TPanelTexts quotes;
  quotes.EditEq1 = "\"";
  quotes.EditEq2 = "\\";
  quotes.EditX1 = "\\\"\\\\\"\"";
  quotes.EditX2 = "\\x41\\n";  // escapes typed as text stay text
  quotes.EditY1 = "\"\\";
  cases.push_back({"QuotesAndBackslashes", quotes});
  // Texts that look like the file's own lines must not become lines.
  TPanelTexts lines;
  lines.EditEq1 = "t\"\ny = \"t";
  lines.EditEq2 = "\n# not a comment\n";
  lines.EditX1 = "\r\n";
  lines.EditX2 = std::string(kPlotFileFirstLine);
  cases.push_back({"TextsLikeLines", lines});
  cases.push_back({"EveryControlByte", with(TPanelField::EditEq1, everyByte(0, 0x1F) + "\x7F")});
  cases.push_back({"BytesAbove127", with(TPanelField::EditEq2, everyByte(0x80, 0xFF))});
  cases.push_back(
      {"EveryByte", with(TPanelField::EditT2, everyByte(0, 0xFF) + everyByte(0, 0xFF))});
  // Bytes from a UTF-8 command line are Latin-1 characters to the file, one each.
  cases.push_back(
      {"Utf8BytesFromACommandLine", with(TPanelField::EditEq1, "2*\xCF\x80*t \xC3\xA9")});
  // Every free text the plot of one curve has; a colour is always one of the six names and a
  // size always a size.
  TPanelTexts empty;
  for (const TFieldRow& row : kFieldRows) {
    if ((row.kind == TFieldKind::Equation || row.kind == TFieldKind::Number) &&
        fieldInPlot(row.field, 1))
      FieldText(empty, row.field).clear();
  }
  empty.CheckBox1 = false;
  cases.push_back({"AllEmpty", empty});
  // Parameters set, one at its default between them: the default one is left out and reads
  // back as its default.
  TPanelTexts parameters = with(parameterField('K'), "2.5");
  parameters.Param('Y').To = "-1e300";
  parameters.Param('R').From = "0";
  cases.push_back({"ParametersSet", parameters});
  std::string big;
  while (big.size() < (std::size_t{1} << 20)) big += "sin(t)*t+";
  big += "1";
  TPanelTexts megabyte = with(TPanelField::EditEq1, big);
  megabyte.EditEq2 = " " + big + "\"\\\t\xE9 ";
  cases.push_back({"AMegabyteEquation", megabyte});
  // Several curves: version 2. Curve 2 at curve 1's texts still has its equations written;
  // curve 3 hidden, in another colour; curve 1 in black.
  TPanelTexts three;
  three.Curves.Count = 3;
  three.Colour1 = "black";
  LaterCurve(three, 3).Eq1 = "cos(t)\"\xE9";
  LaterCurve(three, 3).T2 = "3.1416";
  LaterCurve(three, 3).Colour = "olive";
  LaterCurve(three, 3).Hidden = true;
  cases.push_back({"ThreeCurves", three});
  // One curve that only is hidden: version 2 as well.
  TPanelTexts hidden;
  hidden.Hidden1 = true;
  cases.push_back({"CurveOneHidden", hidden});
  TPanelTexts sixteen;
  sixteen.Curves.Count = kMaxCurves;
  LaterCurve(sixteen, kMaxCurves).Seg = "7";
  cases.push_back({"SixteenCurves", sixteen});
  return cases;
}

class PlotFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(PlotFileRoundTrip, WriteReadWriteGivesTheSameFieldsAndBytes) {
  const TPanelTexts& fields = GetParam().fields;
  const std::optional<std::string> written = plotFileText(fields);
  ASSERT_TRUE(written.has_value());
  const TPlotFileReading read = parsePlotFile(*written, "plot.pcurve");
  ASSERT_TRUE(read.ok()) << read.Text;
  expectSameFields(read.Fields, fields);
  const std::optional<std::string> rewritten = plotFileText(read.Fields);
  ASSERT_TRUE(rewritten.has_value());
  EXPECT_TRUE(*rewritten == *written);

  // One line a field after the first, and no character an editor would hide: no control
  // character of ASCII or of Latin-1 (U+0080 to U+009F, the UTF-8 C2 80 to C2 9F).
  std::size_t lineFeeds = 0;
  for (std::size_t i = 0; i < written->size(); ++i) {
    const auto b = static_cast<unsigned char>((*written)[i]);
    lineFeeds += b == '\n';
    EXPECT_TRUE(b == '\n' || (b >= 0x20 && b != 0x7F)) << "byte " << int{b} << " at " << i;
    if (b == 0xC2 && i + 1 < written->size()) {
      EXPECT_GE(static_cast<unsigned char>((*written)[i + 1]), 0xA0) << "at " << i;
    }
  }
  // The rows written are those of the plot's curves, not the whole table's.
  std::size_t givenRows = 0;
  bool version2 = false;
  for (const TFieldRow& row : kFieldRows) {
    givenRows += WrittenField(fields, row);
    version2 = version2 || (isVersion2Field(row.field) && WrittenField(fields, row));
  }
  EXPECT_EQ(lineFeeds, givenRows + 1);
  EXPECT_TRUE(written->starts_with(
      std::string(version2 ? kPlotFileFirstLine2 : kPlotFileFirstLine) + "\n"));
}

INSTANTIATE_TEST_SUITE_P(Descriptions, PlotFileRoundTrip, ::testing::ValuesIn(roundTripCases()),
                         test::CaseName{});

// --- reading valid files ----------------------------------------------------------------------

struct ReadCase {
  const char* name;
  std::string file;
  TPanelTexts want;
};

std::vector<ReadCase> readCases() {
  std::vector<ReadCase> cases;
  cases.push_back({"OnlyTheFirstLine", std::string(kPlotFileFirstLine), {}});
  cases.push_back({"OnlyTheFirstLineAndItsLineFeed", fileWith(""), {}});
  cases.push_back(
      {"AMissingNameKeepsItsDefault", fileWith("x = \"t\"\n"), with(TPanelField::EditEq1, "t")});
  TPanelTexts laidOut = with(TPanelField::EditSeg, "12");
  laidOut.EditEq2 = "t";
  laidOut.CheckBox1 = false;
  cases.push_back({"CommentsBlankLinesBlanksAndAnyOrder",
                   fileWith("# a comment\n\n   \t\n  # indented comment \"\n"
                            "axes=no\n\tsegments\t=\t\"12\"\t\n y =\"t\"   \n#\n"),
                   laidOut});
  cases.push_back({"CarriageReturnLineFeeds",
                   "paramcurve-plot 1\r\nx = \"a\\r\"\r\n# c\r\n\r\naxes = no\r\n", [] {
                     TPanelTexts f = with(TPanelField::EditEq1, "a\r");
                     f.CheckBox1 = false;
                     return f;
                   }()});
  cases.push_back({"NoLineFeedAtTheEnd", fileWith("x-to = \"9\""), with(TPanelField::EditX2, "9")});
  cases.push_back({"HexEscapesInEitherCase", fileWith("x = \"\\x4a\\x4A\\x0a\\xe9\\x00\"\n"),
                   with(TPanelField::EditEq1, std::string("JJ\n\xE9\0", 5))});
  // What a writer would escape, written raw by hand: read as it stands.
  cases.push_back({"RawTabControlAndC1Characters", fileWith("x = \"a\tb\x01\x7F\xC2\x80\"\n"),
                   with(TPanelField::EditEq1, "a\tb\x01\x7F\x80")});
  cases.push_back({"Latin1LettersAsUtf8", fileWith("x = \"\xC3\xA9\xC3\xBF\xC2\xA0\"\n"),
                   with(TPanelField::EditEq1, "\xE9\xFF\xA0")});
  // Any UTF-8 is fine outside a text.
  cases.push_back({"Utf8InAComment", fileWith("# π ≈ 3.14159 😀\nx = \"PI\"\n"),
                   with(TPanelField::EditEq1, "PI")});
  cases.push_back({"AnEmptyText", fileWith("y-to = \"\"\n"), with(TPanelField::EditY2, "")});
  // Version 2: the plot has the curves up to the highest named, whatever the order and whatever
  // of a curve is named; a curve's texts not given are curve 1's initial ones.
  TPanelTexts curves;
  curves.Curves.Count = 3;
  LaterCurve(curves, 3).Eq2 = "t";
  curves.Colour1 = "green";
  cases.push_back({"CurvesInAnyOrder",
                   "paramcurve-plot 2\ny.3 = \"t\"\nhidden.2 = no\ncolour = \"green\"\n", curves});
  cases.push_back({"Version2WithOnlyVersion1Names", "paramcurve-plot 2\nx = \"t\"\n",
                   with(TPanelField::EditEq1, "t")});
  // The manual page's example.
  TPanelTexts cycloid;
  cycloid.EditEq1 = "t-sin(t)";
  cycloid.EditEq2 = "1-cos(t)";
  cycloid.EditX1 = "-1";
  cycloid.EditX2 = "14";
  cycloid.EditY1 = "-6";
  cycloid.EditY2 = "9";
  cycloid.EditT2 = "12.5664";
  cycloid.EditSeg = "400";
  cases.push_back({"TheManualsCycloid",
                   fileWith("# Two arches of a cycloid\nx = \"t-sin(t)\"\ny = \"1-cos(t)\"\n"
                            "x-from = \"-1\"\nx-to = \"14\"\ny-from = \"-6\"\ny-to = \"9\"\n"
                            "t-from = \"0\"\nt-to = \"12.5664\"\nsegments = \"400\"\naxes = yes\n"),
                   cycloid});
  return cases;
}

class PlotFileRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(PlotFileRead, GivesTheFieldsThatItsRewriteHolds) {
  const TPlotFileReading read = parsePlotFile(GetParam().file, "plot.pcurve");
  ASSERT_TRUE(read.ok()) << read.Text;
  expectSameFields(read.Fields, GetParam().want);
  const TPlotFileReading reread = parsePlotFile(*plotFileText(read.Fields), "plot.pcurve");
  ASSERT_TRUE(reread.ok()) << reread.Text;
  expectSameFields(reread.Fields, read.Fields);
}

INSTANTIATE_TEST_SUITE_P(ValidFiles, PlotFileRead, ::testing::ValuesIn(readCases()),
                         test::CaseName{});

// --- bad content --------------------------------------------------------------------------------

struct BadCase {
  const char* name;
  std::string file;
  std::string message;  // after "plot.pcurve:"
};

std::vector<BadCase> badCases() {
  return {
      {"NotUtf8", fileWith("x = \"t\"\n# caf\xE9\n"), "3: not UTF-8 text (the byte 0xE9)"},
      {"OverlongUtf8", fileWith("x = \"\xC0\xAF\"\n"), "2: not UTF-8 text (the byte 0xC0)"},
      {"Utf8Surrogate", fileWith("# \xED\xA0\x80\n"), "2: not UTF-8 text (the byte 0xED)"},
      {"Utf8CutAtTheEnd", fileWith("x = \"\xC3"), "2: not UTF-8 text (the byte 0xC3)"},
      {"Latin1File", "paramcurve-plot 1\nx = \"\xE9\"\n", "2: not UTF-8 text (the byte 0xE9)"},
      {"NulByte", fileWith(std::string("\n\nx = \"a\0b\"\n", 12)),
       "4: a NUL byte; a plot file is text"},
      {"Empty", "", "1: empty; a plot file begins with the line \"paramcurve-plot 1\""},
      {"MissingFirstLine", "x = \"t\"\n",
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"CommentBeforeTheFirstLine", "# plot\n" + fileWith(""),
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"ByteOrderMark", "\xEF\xBB\xBF" + fileWith(""),
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"FirstLineWithATrailingSpace", "paramcurve-plot 1 \n",
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"VersionZero", "paramcurve-plot 0\n",
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"VersionNotANumber", "paramcurve-plot 1.1\n",
       "1: not a plot file: the first line is not \"paramcurve-plot 1\""},
      {"NewerVersion", "paramcurve-plot 3\nx = \"t\"\n",
       "1: a plot file of version 3, newer than this program reads (2)"},
      {"MuchNewerVersion", "paramcurve-plot 123456789012345678901234567890\n",
       "1: a plot file of version 123456789012345678901234567890, newer than this program reads "
       "(2)"},
      // Version 2's names in a file of version 1, each refused by name and line.
      {"Version1WithAColour", fileWith("x = \"t\"\ncolour = \"blue\"\n"),
       "3: colour is a name of version 2 of the plot file; this file begins \"paramcurve-plot "
       "1\""},
      {"Version1WithHidden", fileWith("hidden = no\n"),
       "2: hidden is a name of version 2 of the plot file; this file begins \"paramcurve-plot "
       "1\""},
      {"Version1WithALaterCurve", fileWith("\nt-to.2 = \"1\"\n"),
       "3: t-to.2 is a name of version 2 of the plot file; this file begins \"paramcurve-plot "
       "1\""},
      // Names no version has: curve 1 has no number, numbers have no leading zero, and there are
      // 16 curves.
      {"CurveOneNumbered", "paramcurve-plot 2\nx.1 = \"t\"\n", "2: unknown name \"x.1\""},
      {"CurveWithALeadingZero", "paramcurve-plot 2\nx.02 = \"t\"\n", "2: unknown name \"x.02\""},
      {"CurveSeventeen", "paramcurve-plot 2\nx.17 = \"t\"\n", "2: unknown name \"x.17\""},
      {"CurveAfterAGap", "paramcurve-plot 2\nx.2 = \"t\"\n\nhidden.4 = yes\nx.5 = \"t\"\n",
       "4: curve 4 is given but no field of curve 3"},
      {"CurveThreeWithoutTwo", "paramcurve-plot 2\ny.3 = \"t\"\n",
       "2: curve 3 is given but no field of curve 2"},
      {"ColourNotOfTheSix", "paramcurve-plot 2\nx.2 = \"t\"\ncolour.2 = \"red\"\n",
       "3: colour.2 is blue, orange, green, purple, black or olive, not \"red\""},
      {"ColourInCapitals", "paramcurve-plot 2\ncolour = \"Blue\"\n",
       "2: colour is blue, orange, green, purple, black or olive, not \"Blue\""},
      {"HiddenIsAFlag", "paramcurve-plot 2\nhidden.2 = \"yes\"\n",
       "2: hidden.2 is yes or no, not \"\"yes\"\""},
      {"UnknownName", fileWith("x = \"t\"\nz = \"t\"\n"), "3: unknown name \"z\""},
      {"NamesAreLowerCase", fileWith("X = \"t\"\n"), "2: unknown name \"X\""},
      {"TheFieldsMemberIsNoName", fileWith("EditEq1 = \"t\"\n"), "2: unknown name \"EditEq1\""},
      {"LongUnknownNameIsCut", fileWith(std::string(100, 'n') + " = \"t\"\n"),
       "2: unknown name \"" + std::string(40, 'n') + "...\""},
      {"RepeatedName", fileWith("x-from = \"1\"\n\nx-from = \"1\"\n"),
       "4: x-from is given twice (first on line 2)"},
      {"RepeatedFlag", fileWith("axes = yes\naxes = no\n"),
       "3: axes is given twice (first on line 2)"},
      {"NoEquals", fileWith("x \"t\"\n"), "2: \"=\" must follow the name x"},
      {"NoName", fileWith(" = \"t\"\n"), "2: a name must stand before \"=\""},
      {"TextNotQuoted", fileWith("x = t\n"),
       "2: the text of x must stand in double quotes, found \"t\""},
      {"TextMissing", fileWith("x =\n"),
       "2: the text of x must stand in double quotes, found \"\""},
      {"FlagQuoted", fileWith("axes = \"yes\"\n"), "2: axes is yes or no, not \"\"yes\"\""},
      {"FlagInCapitals", fileWith("axes = Yes\n"), "2: axes is yes or no, not \"Yes\""},
      {"UnterminatedQuote", fileWith("x = \"t"), "2: unterminated quote in the text of x"},
      {"UnterminatedQuoteOnTheLastLine", fileWith("x = \"t\n"),
       "2: unterminated quote in the text of x"},
      {"UnterminatedAfterABackslash", fileWith("x = \"t\\"),
       "2: unterminated quote in the text of x"},
      {"ValueContinuedOnTheNextLine", fileWith("x = \"sin(t)\n+cos(t)\"\n"),
       "2: the text of x goes on to the next line; a text ends on its line with its closing "
       "quote, a line feed in it is written \\n"},
      {"ValueContinuedAfterABackslash", fileWith("x = \"sin(t)\\\n+cos(t)\"\n"),
       "2: the text of x goes on to the next line; a text ends on its line with its closing "
       "quote, a line feed in it is written \\n"},
      {"ValueContinuedBeforeACarriageReturn", fileWith("y = \"t\r\n\"\r\n"),
       "2: the text of y goes on to the next line; a text ends on its line with its closing "
       "quote, a line feed in it is written \\n"},
      {"BadEscape", fileWith("x = \"a\\qb\"\n"),
       "2: bad escape \"\\q\" in the text of x (the escapes are \\\" \\\\ \\n \\t \\r and \\xHH)"},
      {"BadEscapeOfALetter", fileWith("x = \"\\é\"\n"),
       "2: bad escape \"\\é\" in the text of x (the escapes are \\\" \\\\ \\n \\t \\r and \\xHH)"},
      {"HexEscapeWithOneDigit", fileWith("t-to = \"\\x4\"\n"),
       "2: bad escape \"\\x4\" in the text of t-to (the escapes are \\\" \\\\ \\n \\t \\r and "
       "\\xHH)"},
      {"HexEscapeNotHex", fileWith("x = \"\\xZZ1\"\n"),
       "2: bad escape \"\\xZZ\" in the text of x (the escapes are \\\" \\\\ \\n \\t \\r and "
       "\\xHH)"},
      {"UnicodeEscape", fileWith("x = \"\\u00e9\"\n"),
       "2: bad escape \"\\u\" in the text of x (the escapes are \\\" \\\\ \\n \\t \\r and \\xHH)"},
      {"CharacterBeyondLatin1", fileWith("x = \"2*π*t\"\n"),
       "2: the character \"π\" (U+03C0) in the text of x is beyond Latin-1, which is all a field "
       "can hold"},
      {"FourByteCharacter", fileWith("y = \"😀\"\n"),
       "2: the character \"😀\" (U+1F600) in the text of y is beyond Latin-1, which is all a "
       "field can hold"},
      {"TextAfterTheValue", fileWith("x = \"t\" \"u\"\n"),
       "2: text after the value of x: \"\"u\"\""},
      {"CommentAfterTheValue", fileWith("axes = no # off\n"),
       "2: text after the value of axes: \"# off\""},
      {"ControlCharacterShownEscaped", fileWith("x = \"t\"\x01\n"),
       "2: text after the value of x: \"\\x01\""},
      {"TheTextIsCheckedBeforeTheLines", fileWith("z = \"\n\xFF"),
       "3: not UTF-8 text (the byte 0xFF)"},
  };
}

class PlotFileBadContent : public ::testing::TestWithParam<BadCase> {};

TEST_P(PlotFileBadContent, IsRefusedWithTheFileTheLineAndTheFault) {
  const TPlotFileReading read = parsePlotFile(GetParam().file, "plot.pcurve");
  EXPECT_EQ(read.kind, Kind::BadContent);
  EXPECT_EQ(read.Text, "plot.pcurve:" + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, PlotFileBadContent, ::testing::ValuesIn(badCases()),
                         test::CaseName{});

// --- 64 MB --------------------------------------------------------------------------------------

// Fields whose file is exactly `size` bytes: the x equation takes up the rest.
TPanelTexts fieldsOfFileSize(std::size_t size) {
  const std::size_t others = plotFileText(with(TPanelField::EditEq1, ""))->size();
  return with(TPanelField::EditEq1, std::string(size - others, 't'));
}

TEST(PlotFileSize, SixtyFourMegabytesAreWrittenAndReadOneByteMoreIsNot) {
  TPanelTexts fields = fieldsOfFileSize(kPlotFileMaxBytes);
  std::optional<std::string> text = plotFileText(fields);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->size(), kPlotFileMaxBytes);
  EXPECT_TRUE(parsePlotFile(*text, "big.pcurve").ok());
  *text += '\n';
  const TPlotFileReading read = parsePlotFile(*text, "big.pcurve");
  EXPECT_EQ(read.kind, Kind::BadContent);
  EXPECT_EQ(read.Text, "big.pcurve: larger than 64 MB, the most a plot file may hold");
  text.reset();

  fields.EditEq1 += 't';
  EXPECT_FALSE(plotFileText(fields).has_value());
  // An escape counts as what it takes in the file.
  fields.EditEq1.resize(fields.EditEq1.size() - 2);
  EXPECT_TRUE(plotFileText(fields).has_value());
  fields.EditEq1.back() = '\x01';
  EXPECT_FALSE(plotFileText(fields).has_value());
}

// --- the file system ----------------------------------------------------------------------------

void writeBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string fileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(PlotFileSave, SavesThroughTheFileWriterAndReadsBack) {
  const fs::path folder = test::ScratchFolder();
  TPanelTexts fields = with(TPanelField::EditEq1, " \"t\"\n");
  fields.CheckBox1 = false;
  const fs::path file = folder / "plot.pcurve";
  writeBytes(file, "old");
  ::chmod(file.c_str(), 0640);
  const fs::path link = folder / "link.pcurve";
  fs::create_symlink("plot.pcurve", link);

  EXPECT_EQ(savePlotFile(link.string(), fields), "");
  // The link stays a link; the file it points to is replaced whole and keeps its mode.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fileBytes(file), *plotFileText(fields));
  const TPlotFileReading read = readPlotFile(link.string());
  ASSERT_TRUE(read.ok()) << read.Text;
  expectSameFields(read.Fields, fields);
  EXPECT_EQ(test::FolderEntries(folder), (std::vector<std::string>{"link.pcurve", "plot.pcurve"}));
}

TEST(PlotFileSave, ADescriptionTooLargeIsRefusedAndNothingIsWritten) {
  const fs::path folder = test::ScratchFolder();
  const fs::path file = folder / "plot.pcurve";
  writeBytes(file, "earlier");
  EXPECT_EQ(savePlotFile(file.string(), fieldsOfFileSize(kPlotFileMaxBytes + 1)),
            "cannot write " + file.string() +
                ": the plot would be larger than 64 MB, the most a plot file may hold");
  EXPECT_EQ(fileBytes(file), "earlier");
  EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"plot.pcurve"});
}

TEST(PlotFileSave, AFolderIsRefusedByTheWriter) {
  const fs::path folder = test::ScratchFolder();
  EXPECT_EQ(savePlotFile(folder.string(), TPanelTexts{}),
            "cannot write " + folder.string() + ": Is a directory");
}

// Reads as a user without the privilege to read every file: as root, in a child process that
// has given it up (the tests may well run as root, to whom a file's mode denies nothing).
TPlotFileReading readUnprivileged(const std::string& path) {
  if (::geteuid() != 0) return readPlotFile(path);
  int out[2];
  if (::pipe(out) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(out[0]);
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
        ::setresuid(nobody, nobody, nobody) != 0) {
      ::_exit(2);
    }
    const TPlotFileReading read = readPlotFile(path);
    const std::string answer = std::to_string(static_cast<int>(read.kind)) + read.Text;
    const bool written =
        ::write(out[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(out[1]);
  std::string answer;
  char buffer[4096];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  TPlotFileReading read;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) {
    ADD_FAILURE() << "the unprivileged child failed, status " << status;
    return read;
  }
  read.kind = static_cast<Kind>(answer[0] - '0');
  read.Text = answer.substr(1);
  return read;
}

struct UnreadableCase {
  const char* name;
  // Makes the thing to read in the folder and returns its path.
  fs::path (*make)(const fs::path& folder);
  const char* reason;  // after "cannot read PATH: "
};

const UnreadableCase kUnreadableCases[] = {
    {"Missing", [](const fs::path& f) { return f / "missing.pcurve"; },
     "No such file or directory"},
    {"Folder",
     [](const fs::path& f) {
       fs::create_directory(f / "plots.pcurve");
       return f / "plots.pcurve";
     },
     "Is a directory"},
    {"LinkToAFolder",
     [](const fs::path& f) {
       fs::create_directory(f / "plots");
       fs::create_symlink("plots", f / "link.pcurve");
       return f / "link.pcurve";
     },
     "Is a directory"},
    {"DanglingLink",
     [](const fs::path& f) {
       fs::create_symlink("gone.pcurve", f / "link.pcurve");
       return f / "link.pcurve";
     },
     "a symbolic link to gone.pcurve, which does not exist"},
    {"NoReadPermission",
     [](const fs::path& f) {
       writeBytes(f / "secret.pcurve", kDefaultFile);
       ::chmod((f / "secret.pcurve").c_str(), 0200);
       return f / "secret.pcurve";
     },
     "Permission denied"},
    {"InsideAFile",
     [](const fs::path& f) {
       writeBytes(f / "plain", kDefaultFile);
       return f / "plain" / "plot.pcurve";
     },
     "Not a directory"},
};

// A folder that the unprivileged reader can enter wherever the build tree lives: a checkout in
// a home folder of mode 700 (root's, in a container build) is closed to `nobody`, and so is every
// scratch folder under it. Under the system's temporary folder, entered but not listed by
// others, and removed with what it holds when the case ends, passed or failed.
class OpenScratchFolder {
 public:
  OpenScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "paramcurve-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
  }
  ~OpenScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  OpenScratchFolder(const OpenScratchFolder&) = delete;
  OpenScratchFolder& operator=(const OpenScratchFolder&) = delete;

  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

class PlotFileUnreadable : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(PlotFileUnreadable, IsRefusedNamingTheFileAndTheReason) {
  const OpenScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty()) << "no folder under " << fs::temp_directory_path();
  const fs::path& folder = scratch.path();
  // The folder must be open to the unprivileged reader, so that only the case itself denies it;
  // a readable file beside it shows that it is.
  writeBytes(folder / "readable.pcurve", kDefaultFile);
  ::chmod((folder / "readable.pcurve").c_str(), 0644);
  ASSERT_TRUE(readUnprivileged((folder / "readable.pcurve").string()).ok());

  const fs::path path = GetParam().make(folder);
  const TPlotFileReading read = readUnprivileged(path.string());
  EXPECT_EQ(read.kind, Kind::Unreadable);
  EXPECT_EQ(read.Text, "cannot read " + path.string() + ": " + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(FileSystem, PlotFileUnreadable, ::testing::ValuesIn(kUnreadableCases),
                         test::CaseName{});

TEST(PlotFileReadFile, BadContentNamesThePathAndTheLine) {
  const fs::path folder = test::ScratchFolder();
  const fs::path file = folder / "bad.pcurve";
  writeBytes(file, fileWith("x = \"t\"\nx = \"t\"\n"));
  const TPlotFileReading read = readPlotFile(file.string());
  EXPECT_EQ(read.kind, Kind::BadContent);
  EXPECT_EQ(read.Text, file.string() + ":3: x is given twice (first on line 2)");
}

TEST(PlotFileReadFile, ANameWithAControlCharacterStaysOnOneLine) {
  const fs::path folder = test::ScratchFolder();
  const fs::path file = folder / "two\nlines.pcurve";
  writeBytes(file, "not a plot\n");
  const TPlotFileReading read = readPlotFile(file.string());
  EXPECT_EQ(read.Text, (folder / "two\\nlines.pcurve").string() +
                           ":1: not a plot file: the first line is not \"paramcurve-plot 1\"");
}

TEST(PlotFileReadFile, ALargerFileIsRefusedWithoutBeingRead) {
  const fs::path folder = test::ScratchFolder();
  const fs::path file = folder / "huge.pcurve";
  writeBytes(file, kDefaultFile);
  fs::resize_file(file, std::uintmax_t{1} << 30);  // sparse: a gigabyte of nothing
  const TPlotFileReading read = readPlotFile(file.string());
  EXPECT_EQ(read.kind, Kind::BadContent);
  EXPECT_EQ(read.Text, file.string() + ": larger than 64 MB, the most a plot file may hold");
}

TEST(PlotFileReadFile, AnEndlessDeviceIsReadNoFurtherThanTheLimit) {
  const TPlotFileReading read = readPlotFile("/dev/zero");
  EXPECT_EQ(read.kind, Kind::BadContent);
  EXPECT_EQ(read.Text, "/dev/zero: larger than 64 MB, the most a plot file may hold");
}

// Standard input, for the duration of a test, reading from a file.
class StandardInputFrom {
 public:
  explicit StandardInputFrom(const fs::path& file)
      : saved_(::dup(STDIN_FILENO)), fd_(::open(file.c_str(), O_RDONLY)) {
    ::dup2(fd_, STDIN_FILENO);
  }
  ~StandardInputFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
    ::close(fd_);
  }

 private:
  int saved_, fd_;
};

TEST(PlotFileReadFile, ADashReadsStandardInput) {
  const fs::path folder = test::ScratchFolder();
  writeBytes(folder / "good", fileWith("segments = \"7\"\n"));
  writeBytes(folder / "bad", fileWith("segments = 7\n"));
  {
    const StandardInputFrom in(folder / "good");
    const TPlotFileReading read = readPlotFile("-");
    ASSERT_TRUE(read.ok()) << read.Text;
    EXPECT_EQ(read.Fields.EditSeg, "7");
  }
  {
    const StandardInputFrom in(folder / "bad");
    EXPECT_EQ(readPlotFile("-").Text,
              "standard input:2: the text of segments must stand in double quotes, found \"7\"");
  }
}

}  // namespace
}  // namespace paramcurve
