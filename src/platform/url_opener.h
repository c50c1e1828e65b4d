#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class OpenResult { Opened, Recorded, Refused };

// Opens a web address with the desktop's opener (xdg-open), started
// directly and never through a shell. Only http and https addresses made of
// plain URL characters are opened; anything else is refused with one log
// line. Headless runs and tests only record the request (transcript and
// log), so that nothing starts a browser behind a test's back.
class UrlOpener {
  public:
    static OpenResult open(std::string_view address);
    static bool isSafeWebAddress(std::string_view address);
    // Whether requests start the desktop's opener; off until the window turns it on.
    static void setLaunching(bool launch);
    static bool launching();
    static const std::string& lastOpened();
};

}  // namespace platform
