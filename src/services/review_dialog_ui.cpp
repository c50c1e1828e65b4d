/*
 * Binds the dialog's layout object member by member; the temporary LayoutMembers reports unknown
 * members when it is destroyed at the end of the statement.
 */
#include "services/review_dialog_ui.h"

#include "services/layout_members.h"

void engine::FieldTraits<ReviewDialogUI>::bind(ReviewDialogUI& out, const LayoutValue& v, BindContext& ctx) {
    services::LayoutMembers(v, ctx, "InAppReview.ui")
        .member("reviewDialog", out.reviewDialog)
        .member("submitButton", out.submitButton)
        .member("laterButton", out.laterButton)
        .member("Title", out.Title)
        .member("stars", out.stars)
        .member("SelectedStars", out.SelectedStars);
}
