#pragma once

#include "engine/game_object.h"
#include "engine/widgets.h"

// The loading countdown of AdsController: how it behaves and its widgets.
struct _loadingAdStuff {
    bool ShowWhenLoaded = false;  // end the countdown early once the ad is ready
    bool ShowBackground = true;
    bool PauseTimeScale = true;  // the game stands still during the countdown
    int _CountdownTime = 5;      // seconds
    engine::Ref<engine::GameObject> _Timer_Panel;
    engine::Ref<engine::GameObject> _BackGround;
    engine::Ref<engine::Text> _CountdownDisplay;
};

// Laid out as an object of those members; the objects follow the naming rule by member name.
template <>
struct engine::FieldTraits<_loadingAdStuff> {
    static void bind(_loadingAdStuff& out, const LayoutValue& v, BindContext& ctx);
};
