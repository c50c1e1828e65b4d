/*
 * Shares a text by trying one route after another. The intent is stored and written to the running
 * engine's transcript first; then, while UrlOpener is launching, the text goes to the first
 * clipboard tool found, and if that does not work, the last web address in it goes to
 * UrlOpener::open. The outcome names the route that took the text.
 */
#include "platform/share_sheet.h"

#include <cstdlib>
#include <optional>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "platform/desktop_programs.h"
#include "platform/url_opener.h"

namespace platform {

namespace {

struct ClipboardTool {
    std::string program;
    std::vector<std::string> args;
};

bool envSet(const char* name) {
    const char* v = std::getenv(name);
    // A variable set to an empty string counts as unset.
    return v && *v;
}

// The clipboard tool of the running desktop session, Wayland's first.
std::optional<ClipboardTool> findClipboardTool() {
    struct Candidate {
        const char* session;
        const char* program;
        std::vector<std::string> args;
    };
    const Candidate candidates[] = {
        {"WAYLAND_DISPLAY", "wl-copy", {}},
        {"DISPLAY", "xclip", {"-selection", "clipboard"}},
        {"DISPLAY", "xsel", {"--clipboard", "--input"}},
    };
    for (const auto& c : candidates) {
        if (!envSet(c.session)) continue;
        // With both variables set and wl-copy not found, the search goes on to xclip, then xsel.
        if (auto path = desktop::findOnPath(c.program)) return ClipboardTool{*path, c.args};
    }
    return std::nullopt;
}

// The last word of the text that is a web address the opener accepts.
std::optional<std::string> linkIn(const std::string& text) {
    std::istringstream words(text);
    std::optional<std::string> link;
    // Words are split at whitespace only: an address in parentheses starts with "(" and is not
    // taken, while a full stop after an address stays part of it.
    for (std::string word; words >> word;)
        if (UrlOpener::isSafeWebAddress(word)) link = word;
    return link;
}

std::string escaped(const std::string& text) {
    std::string out;
    // A text of several lines becomes one line in the transcript.
    for (char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

}  // namespace

ShareOutcome ShareSheet::share(const ShareIntent& intent) {
    // Stored before a route is tried, so shared() holds failed shares too.
    shared_.push_back(intent);
    const std::string title = intent.chooserTitle.empty() ? std::string("Share") : intent.chooserTitle;
    if (auto* e = engine::Engine::tryCurrent())
        e->transcript().add("share", intent.type + " \"" + escaped(intent.extraText) + "\"");
    if (!UrlOpener::launching()) {
        engine::Log::info(title + ": recorded the text (no desktop to share with)");
        return ShareOutcome::Recorded;
    }
    std::string clipboardProblem = "no clipboard tool found";
    if (auto tool = findClipboardTool()) {
        std::string problem = desktop::runWithInput(tool->program, tool->args, intent.extraText);
        // An empty string means the tool took the text; otherwise the problem is kept for the log
        // lines below.
        if (problem.empty()) {
            engine::Log::info(title + ": copied the text to the clipboard with " +
                              std::filesystem::path(tool->program).filename().string());
            return ShareOutcome::CopiedToClipboard;
        }
        clipboardProblem = tool->program + " " + problem;
    }
    if (auto link = linkIn(intent.extraText); link && UrlOpener::open(*link) == OpenResult::Opened) {
        engine::Log::info(title + ": " + clipboardProblem + "; handed the link to the desktop's opener");
        return ShareOutcome::HandedToOpener;
    }
    engine::Log::error(title + ": the text could not be shared (" + clipboardProblem +
                       ", and no link the desktop's opener could take)");
    return ShareOutcome::Failed;
}

}  // namespace platform
