// What the program does at exit when the disk takes no more of the saved store: the refused changes
// go to a recovery file that the next start merges, or, when that cannot be written either, the exit
// says how many values were not saved and fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/run_program.h"

using testing_support::runCoachline;
using testing_support::runProgram;
using testing_support::TempFolder;

namespace {

// The game with every file it writes held to 32 KB: its store's log fills up after a few changes.
testing_support::ProgramResult runOnAFullDisk(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/bin/bash", "-c", "trap '' XFSZ; ulimit -f 32; exec \"$0\" \"$@\"",
                                     COACHLINE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProgram(argv);
}

// Changes enough to fill the store's log: under as many keys as asked, the rest of them to one key.
std::string fillingTheLog(int keys) {
    std::string script;
    for (int i = 0; i < 40; ++i) {
        const std::string key = i < keys ? "Stop" + std::to_string(i) : "Filler";
        script += "store set " + key + " text " + std::string(3000, static_cast<char>('a' + i % 26)) + "\n";
    }
    return script + "store set TotalCash int 2000\n";
}

TEST(StoreExit, RefusedChangesReachTheNextStartThroughTheRecoveryFile) {
    TempFolder dir;
    const std::string data = dir.path().string();
    auto script = dir.write("few.txt", fillingTheLog(1));
    auto run = runOnAFullDisk({"--script", script.string(), "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(
        run.output.find("changes; wrote them to \"" + data + "/progress.db.recovery\" for the next start"),
        std::string::npos)
        << run.output;

    auto dump = runCoachline({"store", "dump", "--data-dir", data});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_NE(dump.output.find("changes from the recovery file \"" + data + "/progress.db.recovery\""),
              std::string::npos)
        << dump.output;
    EXPECT_NE(dump.output.find("TotalCash\tint\t2000\n"), std::string::npos) << dump.output;
    EXPECT_NE(dump.output.find("Filler\ttext\t" + std::string(3000, 'a' + 39 % 26) + "\n"),
              std::string::npos);
}

TEST(StoreExit, AStoreThatCannotBeOpenedSendsTheSessionsChangesToTheRecoveryFile) {
    TempFolder dir;
    const std::string data = dir.path().string();
    std::filesystem::create_directory(dir.path() / "progress.db");
    auto script = dir.write("coins.txt", "store set TotalCash int 2000\n");
    auto run = runCoachline({"--script", script.string(), "--data-dir", data});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"" + data + "/progress.db\" cannot be opened"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("wrote them to \"" + data + "/progress.db.recovery\" for the next start"),
              std::string::npos)
        << run.output;

    std::filesystem::remove(dir.path() / "progress.db");
    auto dump = runCoachline({"store", "dump", "--data-dir", data});
    EXPECT_NE(dump.output.find("TotalCash\tint\t2000\n"), std::string::npos) << dump.output;
}

TEST(StoreExit, WhenNothingCanBeWrittenTheExitSaysHowManyValuesWereNotSavedAndFails) {
    TempFolder dir;
    auto script = dir.write("many.txt", fillingTheLog(40));
    auto run = runOnAFullDisk({"--script", script.string(), "--data-dir", dir.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("values were not saved"), std::string::npos) << run.output;
}

}  // namespace
