#pragma once

#include <string>

#include "engine/game_object.h"
#include "engine/widgets.h"

// Blocks the game behind an update panel while the running build is older
// than the newest version the level authors name.
class ForceUpdateController : public engine::Component {
    COACHLINE_COMPONENT(ForceUpdateController)
  public:
    engine::Ref<engine::GameObject> mainPanelObject;
    engine::Ref<engine::Text> versionInfoText;  // authored; the game does not write it
    std::string currentVersion;
    std::string latestVersion;

    void ShowUpdatePanel();
    void ClosePanel();
    void RedirectToPlaystore(const std::string& url);
    // The panel's button: the game's store page, from settings (links.store).
    void RedirectToStorePage();

    static void describe(engine::Layout<ForceUpdateController>& l);

  protected:
    void awake() override;
    void start() override;

  private:
    std::string versions() const;
};
