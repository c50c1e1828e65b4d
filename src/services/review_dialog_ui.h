#pragma once

#include "engine/game_object.h"
#include "engine/layout_list.h"
#include "engine/widgets.h"

// The widgets of the star-rating dialog.
struct ReviewDialogUI {
    engine::Ref<engine::GameObject> reviewDialog;
    engine::Ref<engine::Button> submitButton;
    engine::Ref<engine::Button> laterButton;
    engine::Ref<engine::Text> Title;
    engine::LayoutList<engine::GameObject> stars;  // one per star, the first star first
    int SelectedStars = 0;

    void SetSelectedStars(int count) { SelectedStars = count; }
};

template <>
struct engine::FieldTraits<ReviewDialogUI> {
    static void bind(ReviewDialogUI& out, const LayoutValue& v, BindContext& ctx);
};
