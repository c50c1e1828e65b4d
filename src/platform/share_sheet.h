#pragma once

#include <string>
#include <vector>

namespace platform {

// What the game hands the phone's share sheet: a "send" intent with its
// type and text, wrapped in a chooser with a title.
struct ShareIntent {
    static constexpr const char* kActionSend = "android.intent.action.SEND";

    std::string action = kActionSend;
    std::string type;
    std::string extraText;
    std::string chooserTitle;
};

enum class ShareOutcome { Recorded, CopiedToClipboard, HandedToOpener, Failed };

// The share sheet on the desktop. While the desktop may be touched (the
// window turns that on through UrlOpener::setLaunching) the text is copied
// to the clipboard with the desktop's tool (wl-copy, xclip or xsel) or, when
// there is none, its link is handed to the desktop's opener; otherwise, as
// in headless runs and tests, the share is only recorded. One log line says which.
class ShareSheet {
  public:
    ShareOutcome share(const ShareIntent& intent);
    const std::vector<ShareIntent>& shared() const { return shared_; }

  private:
    std::vector<ShareIntent> shared_;
};

}  // namespace platform
