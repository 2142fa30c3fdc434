// The desktop menu entry and the software-centre metadata pass their own validators.
#include "command_output.h"

#include <gtest/gtest.h>

#include <string>

TEST(DesktopEntry, Validates) {
    if (!installed("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    const auto check = run_command({"desktop-file-validate", QUORVANE_DESKTOP_ENTRY}, {"LC_ALL=C"});
    EXPECT_EQ("", check.output);
    EXPECT_EQ(0, check.exit_code);
}

// Infos and pedantic remarks may stay (the placeholder ID is one); errors and warnings not.
TEST(Metainfo, ValidatesWithoutErrorsOrWarnings) {
    if (!installed("appstreamcli")) {
        GTEST_SKIP() << "appstreamcli is not installed";
    }
    const auto check = run_command(
        {"appstreamcli", "validate", "--pedantic", "--no-net", QUORVANE_METAINFO}, {"LC_ALL=C"});
    const auto report = "\n" + check.output;
    // appstreamcli ends with 0 where it found infos alone, with 3 where a warning or an error.
    EXPECT_EQ(0, check.exit_code) << report;
    EXPECT_NE(std::string::npos, report.find("Validation was successful")) << report;
    EXPECT_EQ(std::string::npos, report.find("\nE: ")) << report;
    EXPECT_EQ(std::string::npos, report.find("\nW: ")) << report;
}
