// The share sheet and the Wi-Fi settings on a desktop that may be touched,
// with stand-in programs on $PATH in place of the desktop's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/share_sheet.h"
#include "platform/url_opener.h"
#include "platform/wifi_settings.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

// Sets an environment variable (or removes it) for the life of the object.
class ScopedEnv {
  public:
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once the variable is changed.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than left set to an empty text.
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the variable a second time, possibly over a value set since.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

// A file that does not exist reads as empty text, which lets a test poll for output that has yet
// to be written.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopShareTest : public testing_support::EngineFixture {
  protected:
    // Launching is a static switch shared by the whole process, so the destructor turns it off
    // again for whatever test runs next.
    DesktopShareTest() { platform::UrlOpener::setLaunching(true); }
    ~DesktopShareTest() override { platform::UrlOpener::setLaunching(false); }

    // A stand-in program that writes its arguments (and its input, when it
    // reads any) to files named after it.
    void addProgram(const std::string& name, bool readsInput, int exitStatus = 0) {
        const std::string to = (out.path() / name).string();
        std::string body = "#!/bin/sh\n";
        if (readsInput) body += "/bin/cat > \"" + to + ".input\"\n";
        body += "echo \"$@\" > \"" + to + ".args\"\nexit " + std::to_string(exitStatus) + "\n";
        chmod(bin.write(name, body).c_str(), 0755);
    }
    std::string argsOf(const std::string& name) { return readAll(out.path() / (name + ".args")); }
    std::string inputOf(const std::string& name) { return readAll(out.path() / (name + ".input")); }

    platform::ShareIntent intent() {
        return {platform::ShareIntent::kActionSend, "text/plain",
                "Check out this awesome game!\nhttps://store.example/apps/details?id=example.coachline",
                "Share via"};
    }

    // The order of these members matters. The folder must exist before PATH is pointed at it, and
    // as members are destroyed in reverse, PATH is restored before the folder goes. The two
    // display variables make each test start as an X11 session, whatever desktop it runs on.
    testing_support::TempFolder bin, out;
    ScopedEnv path{"PATH", bin.path().string()};
    ScopedEnv wayland{"WAYLAND_DISPLAY", std::nullopt};
    ScopedEnv display{"DISPLAY", ":0"};
    platform::ShareSheet sheet;
};

TEST_F(DesktopShareTest, TheTextGoesToTheClipboardWithTheSessionsTool) {
    // Both X11 tools are present, so the check on xclip's input also shows that it is chosen over
    // xsel.
    addProgram("xsel", true);
    addProgram("xclip", true);
    EXPECT_EQ(sheet.share(intent()), platform::ShareOutcome::CopiedToClipboard);
    EXPECT_EQ(inputOf("xclip"), intent().extraText);
    EXPECT_EQ(argsOf("xclip"), "-selection clipboard\n");
    EXPECT_TRUE(log.contains("Share via: copied the text to the clipboard with xclip"));

    // Hides the fixture's setting until the test ends. The X11 tools are still there, so wl-copy
    // has to win because of the session and not for want of another tool.
    ScopedEnv onWayland("WAYLAND_DISPLAY", "wayland-0");
    addProgram("wl-copy", true);
    EXPECT_EQ(sheet.share(intent()), platform::ShareOutcome::CopiedToClipboard);
    EXPECT_EQ(inputOf("wl-copy"), intent().extraText);
    EXPECT_TRUE(log.contains("Share via: copied the text to the clipboard with wl-copy"));
}

TEST_F(DesktopShareTest, WithoutAClipboardToolTheLinkGoesToTheOpenerAndWithNeitherTheShareFails) {
    addProgram("xdg-open", false);
    EXPECT_EQ(sheet.share(intent()), platform::ShareOutcome::HandedToOpener);
    // Just the link is passed on, taken from the second line of the shared text.
    EXPECT_EQ(argsOf("xdg-open"), "https://store.example/apps/details?id=example.coachline\n");
    EXPECT_TRUE(log.contains("Share via: no clipboard tool found; handed the link to the desktop's opener"));

    addProgram("xclip", true, 1);  // a tool that fails falls back the same way
    EXPECT_EQ(sheet.share(intent()), platform::ShareOutcome::HandedToOpener);

    platform::ShareIntent noLink = intent();
    // The failing xclip and the working opener are both still in place, but without a link in the
    // text there is nothing to hand to the opener.
    noLink.extraText = "Check out this awesome game!";
    EXPECT_EQ(sheet.share(noLink), platform::ShareOutcome::Failed);
    EXPECT_TRUE(log.containsSubstring("Share via: the text could not be shared ("));
    // Failed shares are kept in the list too: two handed to the opener and one failed.
    EXPECT_EQ(sheet.shared().size(), 3u);
}

TEST_F(DesktopShareTest, TheWifiSettingsStartTheDesktopsNetworkSettingsProgram) {
    platform::WifiSettingsOpener opener({});
    EXPECT_EQ(opener.startActivity(platform::WifiSettingsOpener::kWifiSettingsAction),
              "no network settings program found (tried gnome-control-center, nm-connection-editor, "
              "systemsettings)");
    addProgram("nm-connection-editor", false);
    EXPECT_EQ(opener.startActivity(platform::WifiSettingsOpener::kWifiSettingsAction), "");
    EXPECT_TRUE(log.contains("Wi-Fi settings opened with nm-connection-editor"));
    // The program is started without waiting for it, so its output is polled for up to 5 s (500
    // waits of 10 ms).
    for (int i = 0; i < 500 && argsOf("nm-connection-editor").empty(); ++i) usleep(10'000);
    // A lone newline is what echo writes when it gets no arguments.
    EXPECT_EQ(argsOf("nm-connection-editor"), "\n");
    // Any other action is refused with Android's own wording, even though a settings program is
    // available.
    EXPECT_EQ(opener.startActivity("android.settings.BLUETOOTH_SETTINGS"),
              "No Activity found to handle Intent { act=android.settings.BLUETOOTH_SETTINGS }");
}

}  // namespace
