/*
 * Pins down the status report to the character, from single numbers up to the whole text written
 * into a panel. The report cases run twice, once under the classic locale and once under one with
 * decimal commas, because streams take the global locale when they are made and the text must not
 * follow it. The fixture swaps that process-wide locale before each such case and restores it
 * afterwards.
 */
#include "panel/StatusReport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>
#include <string>

#include "panel/PanelControls.h"
#include "tests/support/case_names/CaseName.h"

namespace {

struct NumberCase {
  float value;
  const char* text;
};

class SingleText : public testing::TestWithParam<NumberCase> {};

// The first column holds a minus or a space, and negative zero counts as zero. 14.75f / 5.0f is
// only near 2.95, which rounding to seven digits hides.
TEST_P(SingleText, HasSignColumnFullStopAndSevenDigits) {
  EXPECT_EQ(NumberText(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SingleText,
    testing::Values(NumberCase{0.0f, " 0"}, NumberCase{-0.0f, " 0"}, NumberCase{15.0f, " 15"},
                    NumberCase{-15.0f, "-15"}, NumberCase{14.75f, " 14.75"},
                    NumberCase{14.75f / 5.0f, " 2.95"}, NumberCase{3.0f, " 3"},
                    NumberCase{-0.05f, "-0.05"}, NumberCase{85.55f, " 85.55"},
                    NumberCase{275.19946f, " 275.1995"},    // rounded at the seventh digit
                    NumberCase{3450.2f, " 3450.2"}, NumberCase{1234567.0f, " 1234567"},
                    // From 1e7 and below 1e-4 the exponent form, still seven digits at most.
                    NumberCase{12345678.0f, " 1.234568e+07"}, NumberCase{-1.0e-5f, "-1e-05"},
                    NumberCase{0.0001f, " 0.0001"}),
    [](const testing::TestParamInfo<NumberCase>& info) {
      // GoogleTest wants names that are unique and made of letters, digits and underscores, so
      // NumberName must tell 0 from -0.
      return "Value" + NumberName(info.param.value);
    });

// -32768 has no positive counterpart in 16 bits, so negating it in that type cannot give its
// digits.
TEST(IntegerText, IsPlainDigitsWithTheSignColumn) {
  EXPECT_EQ(NumberText(std::int16_t{0}), " 0");
  EXPECT_EQ(NumberText(std::int16_t{1}), " 1");
  EXPECT_EQ(NumberText(std::int16_t{-1}), "-1");
  EXPECT_EQ(NumberText(std::int16_t{137}), " 137");
  EXPECT_EQ(NumberText(std::int16_t{-32768}), "-32768");
  EXPECT_EQ(NumberText(std::int16_t{32767}), " 32767");
}

class CapturePanel : public PanelControls {
 public:
  bool SyncTicked() override { return true; }
  void SetStatusText(const std::string& value) override {
    text = value;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

// A locale whose decimal separator is a comma, standing in for such regional settings when
// none is installed.
struct CommaPunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // A byte of value 3, not the digit: groups of three. A stream using this locale would turn
  // 3163.153 into 3.163,153.
  std::string do_grouping() const override { return "\3"; }
};

class StatusReport : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!GetParam()) return;
    // The locale owns the new facet and deletes it. Having no name, it leaves the C locale alone,
    // which is why setlocale is called separately below.
    saved_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    std::ostringstream probe;
    probe << 2.5;
    ASSERT_EQ(probe.str(), "2,5");  // the locale really is in force
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) cLocaleSet_ = true;
  }
  // Runs even when the assertion in SetUp fails, so the changed locale does not leak into later
  // tests.
  void TearDown() override {
    if (GetParam()) std::locale::global(saved_);
    if (cLocaleSet_) std::setlocale(LC_NUMERIC, "C");
  }
  std::locale saved_;
  bool cLocaleSet_ = false;
};

TEST_P(StatusReport, AtRestReadsZerosAndTheLobbyFloor) {
  CarState car;
  SharedElevatorState m;
  m.CurrentFloor = -1;
  EXPECT_EQ(StatusReportText(car, m),
            "ElevatorEnable= 0\r\nElevatorDirection= 0\r\nFloor=-1\r\nCurrent Location+ 0\r\n"
            "Distance to Travel= 0\r\nDestination= 0\r\nRate= 0");
}

// The rate is -14.75 / 5 = -2.95. The location and distance are above 1000 and have decimals, so
// they would show unwanted grouping as well as a wrong decimal sign.
TEST_P(StatusReport, DownwardTripShowsMinusWithoutSpace) {
  CarState car{-14.75f, -1, 3163.153f};
  SharedElevatorState m;
  m.CurrentFloor = 125;
  m.DistanceToTravel = 3175.2f;
  m.Destination = 275.0f;
  const std::string text = StatusReportText(car, m);
  EXPECT_EQ(text,
            "ElevatorEnable=-14.75\r\nElevatorDirection=-1\r\nFloor= 125\r\n"
            "Current Location+ 3163.153\r\nDistance to Travel= 3175.2\r\nDestination= 275\r\n"
            "Rate=-2.95");
}

TEST_P(StatusReport, RateIsTheSpeedOverFiveAndTextEndsWithoutBreak) {
  CarState car{15.0f, 1, 85.55f};
  SharedElevatorState m;
  const std::string text = StatusReportText(car, m);
  EXPECT_EQ(text.substr(text.rfind("\r\n") + 2), "Rate= 3");
  std::size_t breaks = 0;
  // Resumes two characters on, past the break just found. Six breaks part seven lines, with none
  // left for the end.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
    ++breaks;
  EXPECT_EQ(breaks, 6u);
  EXPECT_NE(text.find("Current Location+ 85.55\r\n"), std::string::npos);
}

TEST_P(StatusReport, IsWrittenWholeIntoThePanelEveryCall) {
  CarState car{14.75f, 1, 0.0f};
  SharedElevatorState m;
  CapturePanel panel;
  UpdateStatusReport(car, m, panel);
  // Nothing has changed since the first call, yet the text must be written again.
  UpdateStatusReport(car, m, panel);
  EXPECT_EQ(panel.writes, 2);
  EXPECT_EQ(panel.text, StatusReportText(car, m));
  EXPECT_EQ(panel.text.rfind("ElevatorEnable= 14.75\r\n", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Locales, StatusReport, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("CommaDecimals") : std::string("Classic");
                         });

}  // namespace
