/*
 * Runs the rating dialog on two plain structs, ui for the widgets and the chosen count,
 * audioManager for the sounds. Opening the dialog clears the choice and SelectStars replaces it;
 * both then call showStars, so the star colours and the submit button follow ui.SelectedStars.
 * Submit uses that count to decide whether the store page opens.
 */
#include "services/in_app_review.h"
#include "engine/run_context.h"

#include <algorithm>

#include "engine/log.h"
#include "platform/settings.h"
#include "platform/url_opener.h"

namespace {
const engine::Color kLitStar{1.0f, 0.78f, 0.24f, 1};
const engine::Color kDimStar{0.35f, 0.35f, 0.35f, 1};
}  // namespace

void InAppReview::awake() {
    if (!Instance) Instance = *this;
}

void InAppReview::OpenReviewDialog() {
    ui.SetSelectedStars(0);
    showStars();
    ui.reviewDialog.show();
    audioManager.PlaySound(audioManager.openDialogClip);
}

void InAppReview::SelectStars(int count) {
    const int most = ui.stars.size();
    // Star numbers start at 1. With five stars, 1 to 5 pass, while 0 or 6 is logged and leaves the
    // earlier choice standing.
    if (count < 1 || count > most) {
        engine::Log::error("InAppReview.SelectStars: " + std::to_string(count) + " is not a star of the " +
                           std::to_string(most) + " in InAppReview.ui.stars");
        return;
    }
    ui.SetSelectedStars(count);
    showStars();
    audioManager.PlaySound(audioManager.clickClip);
}

void InAppReview::Submit() {
    if (ui.SelectedStars <= 0) return;  // nothing chosen yet: the button waits
    if (ui.SelectedStars >= kStoreReviewStars) {
        audioManager.PlaySound(audioManager.happyClip);
        platform::UrlOpener::open(platform::Settings::current().links.store);
    } else {
        audioManager.PlaySound(audioManager.sadClip);
    }
    ui.reviewDialog.hide();
}

void InAppReview::Later() {
    audioManager.PlaySound(audioManager.clickClip);
    ui.reviewDialog.hide();
}

void InAppReview::showStars() {
    // The index starts at 0 and the count at 1, so a choice of 3 lights indexes 0, 1 and 2. An
    // empty slot or a star without an image is skipped but still takes up its number.
    for (int i = 0; i < ui.stars.size(); ++i) {
        auto star = ui.stars[i];
        if (auto image = star ? star->get<engine::Image>() : engine::Ref<engine::Image>())
            image->color = i < ui.SelectedStars ? kLitStar : kDimStar;
    }
    // Matches the guard in Submit, which ignores a press while no star is chosen.
    if (ui.submitButton) ui.submitButton->interactable = ui.SelectedStars > 0;
}

void InAppReview::describe(engine::Layout<InAppReview>& l) {
    l.field(COACHLINE_FIELD(InAppReview, ui));
    l.field(COACHLINE_FIELD(InAppReview, audioManager));
    l.op("OpenReviewDialog", &InAppReview::OpenReviewDialog);
    l.op("SelectStars", &InAppReview::SelectStars);
    l.op("Submit", &InAppReview::Submit);
    l.op("Later", &InAppReview::Later);
}

// Each run starts from these values (engine::RunContext).
COACHLINE_RUN_VALUE(InAppReview::Instance);
