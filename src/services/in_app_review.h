#pragma once

#include "engine/game_object.h"
#include "services/audio_manager.h"
#include "services/review_dialog_ui.h"

// The star-rating dialog: the player picks one to five stars and submits or
// leaves it for later. A rating of four or five stars takes the player to
// the game's store page to write the review there.
class InAppReview : public engine::Component {
    COACHLINE_COMPONENT(InAppReview)
  public:
    static constexpr int kStoreReviewStars = 4;
    static inline engine::Ref<InAppReview> Instance;

    ReviewDialogUI ui;
    AudioManager audioManager;

    void OpenReviewDialog();
    // Star buttons pass their star's number, 1 for the first.
    void SelectStars(int count);
    void Submit();
    void Later();

    static void describe(engine::Layout<InAppReview>& l);

  protected:
    void awake() override;

  private:
    void showStars();
};
