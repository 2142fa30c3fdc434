// The desktop menu entry and the software-centre metadata pass their own validators.
#include "command_output.h"
#include "harness/tested_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kDesktopEntry =
    tested_file("QUORVANE_TEST_DESKTOP_ENTRY", QUORVANE_DESKTOP_ENTRY);
const std::string kMetainfo = tested_file("QUORVANE_TEST_METAINFO", QUORVANE_METAINFO);

} // namespace

TEST(DesktopEntry, Validates) {
    if (!installed("desktop-file-validate")) {
        GTEST_SKIP() << "desktop-file-validate is not installed";
    }
    const auto check = run_command({"desktop-file-validate", kDesktopEntry}, {"LC_ALL=C"});
    EXPECT_EQ("", check.output);
    EXPECT_EQ(0, check.exit_code);
}

// Infos and pedantic remarks may stay (the placeholder ID is one); errors and warnings not.
TEST(Metainfo, ValidatesWithoutErrorsOrWarnings) {
    if (!installed("appstreamcli")) {
        GTEST_SKIP() << "appstreamcli is not installed";
    }
    const auto check = run_command(
        {"appstreamcli", "validate", "--pedantic", "--no-net", kMetainfo}, {"LC_ALL=C"});
    const auto report = "\n" + check.output;
    // appstreamcli ends with 0 where it found infos alone, with 3 where a warning or an error.
    EXPECT_EQ(0, check.exit_code) << report;
    EXPECT_NE(std::string::npos, report.find("Validation was successful")) << report;
    EXPECT_EQ(std::string::npos, report.find("\nE: ")) << report;
    EXPECT_EQ(std::string::npos, report.find("\nW: ")) << report;
}
