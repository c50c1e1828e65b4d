/*
 * Checks web addresses and opens them with xdg-open. UrlOpener::open refuses what isSafeWebAddress
 * rejects, notes the rest as last opened and in the transcript, and starts the program only while
 * setLaunching has turned that on.
 */
#include "platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/run_context.h"

extern char** environ;

namespace platform {

namespace {
bool g_launch = false;
std::string g_last;
COACHLINE_RUN_VALUE(g_last);  // each run starts with nothing opened

// The prefix must be given in lower case, since only the text is lowered. The cast is needed
// because std::tolower is undefined for negative char values.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool UrlOpener::isSafeWebAddress(std::string_view address) {
    std::string_view rest;
    if (startsWithNoCase(address, "https://"))
        rest = address.substr(8);
    else if (startsWithNoCase(address, "http://"))
        rest = address.substr(7);
    else
        return false;
    // A scheme alone, or one followed by a third slash, has no host and is refused.
    if (rest.empty() || rest[0] == '/' || rest[0] == '-') return false;
    // The characters a URL may hold unescaped, less quotes: no spaces, quotes or controls.
    static constexpr std::string_view kAllowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&()*+,;=%";
    for (char c : rest)
        if (kAllowed.find(c) == std::string_view::npos) return false;
    return true;
}

void UrlOpener::setLaunching(bool launch) {
    g_launch = launch;
}
bool UrlOpener::launching() {
    return g_launch;
}
const std::string& UrlOpener::lastOpened() {
    return g_last;
}

OpenResult UrlOpener::open(std::string_view address) {
    // A string of its own gives the argument list below writable, null-terminated characters,
    // which a string_view does not promise.
    std::string url(address);
    if (!isSafeWebAddress(url)) {
        engine::Log::error("Refused to open \"" + url + "\": only http and https addresses are opened");
        return OpenResult::Refused;
    }
    // Set before the launch check, so a recorded address counts as last opened too.
    g_last = url;
    if (engine::Engine* e = engine::Engine::tryCurrent()) e->transcript().add("open", url);
    if (!g_launch) {
        engine::Log::info("Opening " + url);
        return OpenResult::Recorded;
    }
    std::string program = "xdg-open";
    // No shell is involved: characters such as & and ; reach the program unchanged within one
    // argument. The list must end with a null pointer.
    std::vector<char*> argv{program.data(), url.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Log::error("Could not start xdg-open for " + url);
        return OpenResult::Refused;
    }
    // The opener hands over to the browser and exits; reap it so no zombie stays behind.
    int status = 0;
    // Blocks until xdg-open exits. Its exit status is not looked at, so Opened means that the
    // program was started.
    waitpid(pid, &status, 0);
    engine::Log::info("Opening " + url);
    return OpenResult::Opened;
}

}  // namespace platform
