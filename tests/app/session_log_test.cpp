// What a run of the program writes about itself: the transcript (printed with
// --trace, and kept in transcript.log) and the log file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/run_program.h"
#include "support/temp_folder.h"

using testing_support::runCoachline;
using testing_support::TempFolder;

namespace {

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SessionLog, AnErrorWrittenWhileTheEngineStartsReachesTheTraceTheTranscriptFileAndTheLog) {
    TempFolder data;
    TempFolder config;
    data.write("progress.db", "this is not a database, and it is long enough to have a header of sorts");
    auto r = runCoachline({"--headless", "--seconds", "0.2", "--trace", "--data-dir", data.path().string()},
                          {"XDG_CONFIG_HOME=" + config.path().string()});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string damaged =
        " error Saved store \"" + (data.path() / "progress.db").string() + "\" is damaged";
    EXPECT_NE(r.output.find("0.000" + damaged), std::string::npos) << r.output;
    EXPECT_NE(readFile(data.path() / "transcript.log").find("0.000" + damaged), std::string::npos);
    EXPECT_NE(readFile(data.path() / "coachline.log").find("[error] Saved store"), std::string::npos);
    // The trace prints each line once, in the order written.
    EXPECT_EQ(r.output.find(damaged), r.output.rfind(damaged)) << r.output;
    EXPECT_LT(r.output.find(damaged), r.output.find(" scene \"")) << r.output;
}

}  // namespace
