/*
 * Covers which addresses may be opened and what a run that launches nothing does with a request:
 * it logs it, adds it to the transcript and remembers it.
 */
#include <gtest/gtest.h>

#include "platform/url_opener.h"
#include "support/engine_fixture.h"

using platform::OpenResult;
using platform::UrlOpener;

namespace {

using UrlOpenerTest = testing_support::EngineFixture;

TEST_F(UrlOpenerTest, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool safe;
    };
    // The scheme is matched without regard to case. Refused are other schemes, a missing host, a
    // host that begins with a dash, spaces, quotes, line ends and an empty text.
    const Case cases[] = {
        {"https://coachline.example/privacy", true},
        {"HTTP://coachline.example/a?b=c&d=%20", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://-oProxyCommand=x", false},
        {"https://a.example/ x", false},
        {"https://a.example/'$(reboot)'", false},
        {"https://a.example/\n", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(UrlOpener::isSafeWebAddress(c.address), c.safe) << c.address;
}

TEST_F(UrlOpenerTest, AHeadlessRunRecordsTheRequestAndRefusesOthersWithOneLine) {
    // Must come before the first open, so that the request is recorded and no browser is started.
    UrlOpener::setLaunching(false);
    EXPECT_EQ(UrlOpener::open("https://coachline.example/store"), OpenResult::Recorded);
    EXPECT_TRUE(log.contains("Opening https://coachline.example/store"));
    EXPECT_TRUE(engine.transcript().contains("open https://coachline.example/store"));
    EXPECT_EQ(UrlOpener::open("ftp://x.example"), OpenResult::Refused);
    EXPECT_EQ(log.count("Refused to open \"ftp://x.example\": only http and https addresses are opened"), 1);
    // The refused address must not replace the last one that was accepted.
    EXPECT_EQ(UrlOpener::lastOpened(), "https://coachline.example/store");
}

}  // namespace
