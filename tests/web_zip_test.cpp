// The browser's zip as a player unpacks it: beside the page and the game, the manual and the
// licence with the notices of everything the game is linked with or the page bundles.
#include "zip_contents.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string kUnpacked = QUORVANE_WEB_FOLDER "/";

} // namespace

TEST(WebZip, LicenceGivesTheNoticeOfEveryLibraryLinkedIn) {
    expect_our_licence_then_every_notice(kUnpacked + "LICENSE.txt",
                                         file_text(QUORVANE_SOURCE_DIR "/LICENSE"));
}

// Those that wasi-libc brings in today, named by hand: musl, cloudlibc and wasi-libc's own
// sources.
TEST(WebZip, LicenceNamesTheCLibrarysCopyrightHolders) {
    const auto licence = file_text(kUnpacked + "LICENSE.txt");
    for (const auto *holder : {"Rich Felker", "License: MIT", "Nuxi (https://nuxi.nl/)",
                               "License: BSD-2-clause", "Dan Gohman", "CC0 1.0 Universal"}) {
        EXPECT_NE(std::string::npos, licence.find(holder)) << holder;
    }
}

// The WASI shim that quorvane-host.js bundles: its MIT text, under the copyright line that
// its own LICENSE-MIT lacks, naming the author its package.json gives.
TEST(WebZip, LicenceGivesTheBundledShimsNoticeWithItsCopyright) {
    const auto licence = file_text(kUnpacked + "LICENSE.txt");
    const auto shim_licence = file_text(QUORVANE_SHIM "/LICENSE-MIT");
    ASSERT_NE("", shim_licence);
    EXPECT_NE(std::string::npos, licence.find("Copyright (c) bjorn3 and the browser_wasi_shim "
                                              "contributors\n\n" +
                                              shim_licence));
    EXPECT_NE(std::string::npos,
              file_text(QUORVANE_SHIM "/package.json").find(R"("author": "bjorn3")"));
}

// The example as the game plays it, its blank lines kept; and a way back to the game before
// anything else, in the page's style, with the manual itself as the page's main part.
TEST(WebZip, ManualShowsTheExampleAsTheGameDoesAndLeadsBackToTheGame) {
    const auto page = file_text(kUnpacked + "quorvane.html");
    EXPECT_NE(std::string::npos, page.find("<pre>" + manual_example() + "</pre>")) << page;
    const std::string way_back =
        R"(<body>
<nav class="manual-nav" aria-label="Quorvane"><a href="index.html">Play Quorvane</a></nav>
<main>
<table class="head">)";
    EXPECT_NE(std::string::npos, page.find(way_back)) << page;
    EXPECT_NE(std::string::npos, file_text(kUnpacked + "quorvane.css").find("\n.manual-nav {"));
}
