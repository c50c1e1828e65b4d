// Every reader of a file from outside the game, given text it cannot use:
// one error line naming the file, never the file's own text, and the game goes
// on with its defaults.

#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/scene_loader.h"
#include "platform/notification_service.h"
#include "platform/remote_server_file.h"
#include "platform/settings.h"
#include "support/temp_folder.h"

using testing_support::TempFolder;

namespace {

// One way for outside text to get into the game. Besides running its reader, a function checks
// what that reader falls back to, so the shared test below only has to look at the log.
struct Reader {
    const char* name;
    // Reads `text` as the reader's file; returns the file's name as the error line should give it.
    std::function<std::string(const TempFolder&, const std::string& text)> read;
};

// A new reader of outside files belongs in this list; the shared test then runs it against all the
// broken texts.
const std::vector<Reader>& readers() {
    static const std::vector<Reader> all{
        {"a settings file",
         [](const TempFolder& f, const std::string& text) {
             auto file = f.write("settings.json", text);
             platform::Settings s = platform::loadSettings({{file, true}});
             // The broken texts do contain an sdkKey, so this shows that nothing of a file that
             // fails to parse is taken over.
             EXPECT_EQ(s.ads.sdkKey, platform::Settings{}.ads.sdkKey) << "the default is used";
             return file.string();
         }},
        {"the user's own settings file",
         [](const TempFolder& f, const std::string& text) {
             auto file = f.write("coachline/settings.json", text);
             (void)platform::loadSettings({{file, false}});
             return file.string();
         }},
        {"the remote values file",
         [](const TempFolder& f, const std::string& text) {
             auto file = f.write("server.json", text);
             EXPECT_FALSE(platform::readRemoteServerFile(file).has_value()) << "the fetch fails";
             return file.string();
         }},
        {"a scene file",
         [](const TempFolder&, const std::string& text) {
             engine::Engine engine;
             engine::Scene scene("Outside", 1);
             // No file is involved here: the loader gets the text and the name it should report.
             // The problem has to appear in the returned report as well as in the log.
             auto report = engine::SceneLoader::populateFromText(scene, text, "outside.json");
             EXPECT_EQ(report.problems.size(), 1u);
             return std::string("outside.json");
         }},
        {"the notification schedule",
         [](const TempFolder& f, const std::string& text) {
             auto file = f.write("notifications.json", text);
             platform::NotificationService service(file, {});
             EXPECT_TRUE(service.scheduled().empty()) << "an empty schedule";
             return file.string();
         }},
    };
    return all;
}

TEST(OutsideText, ANumberTooLargeOrACutFileIsOneLineNamingTheFileAndNeverItsText) {
    engine::Log::setTerminalEnabled(false);
    // The first text is well formed, but 1e400 is beyond the largest double, about 1.8e308. The
    // second ends inside a string. The third puts the key where a literal such as true would
    // stand, so a message that quotes the word it failed on would give the key away.
    const std::vector<std::pair<const char*, std::string>> texts{
        {"a number beyond a double", R"({"ads": {"sdkKey": "SECRET-KEY-42"}, "nextId": 1e400})"},
        {"a file cut inside a key", R"({"values": {}, "ads": {"sdkKey": "SECRET-KEY-42)"},
        {"a literal broken by the secret", R"({"ads": tSECRET-KEY-42})"},
    };
    for (const auto& reader : readers()) {
        for (const auto& [what, text] : texts) {
            SCOPED_TRACE(std::string(reader.name) + ", " + what);
            // Folder and log capture are made anew for each pair, so the count of one error line
            // starts from zero and no file is left over from the round before.
            TempFolder folder;
            engine::LogCapture log;
            std::string file;
            // The assignment sits inside the check because the name is needed below; if the reader
            // throws, `file` stays empty and the name check has nothing real to find.
            EXPECT_NO_THROW(file = reader.read(folder, text));
            auto errors = log.texts(engine::LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0]);
            EXPECT_NE(errors[0].find("\"" + file + "\""), std::string::npos) << errors[0];
            // Looks for the first part of the key only, so a message that quotes a shortened piece
            // of it is caught too.
            EXPECT_EQ(errors[0].find("SECRET"), std::string::npos) << errors[0];
            EXPECT_EQ(errors[0].find("1e400"), std::string::npos) << errors[0];
        }
    }
}

TEST(OutsideText, ANotificationScheduleWithNumbersNoClockHoldsIsDamaged) {
    const std::string good = R"({"nextId": 2, "grantedPermissions": [], "channels": [], "shown": [],
        "scheduled": [{"id": 1, "title": "t", "text": "x", "fireTime": FIRE, "repeatSeconds": 0,
                       "smallIcon": "", "largeIcon": "", "channelId": "c"}]})";
    auto with = [&](const std::string& fire) {
        // Works on a copy, so the placeholder is still in `good` for the next value.
        std::string t = good;
        return t.replace(t.find("FIRE"), 4, fire);
    };
    // Shows first that the text is accepted with an ordinary number. Without this, the Damaged
    // results below could come from a mistake elsewhere in the text.
    EXPECT_EQ(platform::readScheduleText(with("1798200000")).state, platform::ScheduleFile::State::Read);
    // Far too large, not whole, the two ends of the signed 64-bit range, the largest unsigned
    // 64-bit number, and a text. The ends of the signed range do fit an integer, so checking the
    // type alone is not enough: the range a time point can hold counts too.
    for (const char* fire : {"1e300", "2.5", "9223372036854775807", "-9223372036854775808",
                             "18446744073709551615", "\"soon\""}) {
        SCOPED_TRACE(fire);
        EXPECT_EQ(platform::readScheduleText(with(fire)).state, platform::ScheduleFile::State::Damaged);
    }
}

TEST(OutsideText, ControlCharactersInAKeyAreEscapedSoTheLineCannotBeSplit) {
    engine::Log::setTerminalEnabled(false);
    engine::LogCapture log;
    platform::Settings settings;
    // The doubled backslashes reach the JSON parser as escapes, so the parsed key holds a real
    // line break, carriage return, tab and escape character. Written out raw, the part after the
    // break would look like a log line of its own.
    platform::applySettingsText(settings, "{\"x\\n[error] fake\\r\\t\\u001b[31m\": 1}", "s.json");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text,
              "Settings file \"s.json\": unknown key \"x\\n[error] fake\\r\\t\\x1b[31m\"; it is ignored");

    engine::Engine engine;
    // The transcript keeps the same rule for both its arguments, the label and the text. 0x7f is
    // covered as well, a control character that lies above the printable range and not below the
    // space.
    engine.transcript().add("share\n", "a\nb\x7f");
    EXPECT_EQ(engine.transcript().lines().back(), "0.000 share\\n a\\nb\\x7f");
}

}  // namespace
