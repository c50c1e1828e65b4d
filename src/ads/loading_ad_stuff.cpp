/*
 * Fills a _loadingAdStuff from a layout object by handing each key to the binder for its member's
 * type. An unknown key is reported and the rest are still read.
 */
#include "ads/loading_ad_stuff.h"

void engine::FieldTraits<_loadingAdStuff>::bind(_loadingAdStuff& out, const LayoutValue& v,
                                                BindContext& ctx) {
    // Reset before the type check, so a value that is not an object leaves the defaults, as does a
    // key that is left out.
    out = {};
    if (!v.isObject()) {
        ctx.problem("the loading countdown should be an object, found " + v.dump());
        return;
    }
    for (const auto& key : v.keys()) {
        LayoutValue m = v.member(key);
        if (key == "ShowWhenLoaded") {
            FieldTraits<bool>::bind(out.ShowWhenLoaded, m, ctx);
        } else if (key == "ShowBackground") {
            FieldTraits<bool>::bind(out.ShowBackground, m, ctx);
        } else if (key == "PauseTimeScale") {
            FieldTraits<bool>::bind(out.PauseTimeScale, m, ctx);
        } else if (key == "_CountdownTime") {
            FieldTraits<int>::bind(out._CountdownTime, m, ctx);
        } else if (key == "_Timer_Panel") {
            FieldTraits<Ref<GameObject>>::bind(out._Timer_Panel, m, ctx);
        } else if (key == "_BackGround") {
            FieldTraits<Ref<GameObject>>::bind(out._BackGround, m, ctx);
        } else if (key == "_CountdownDisplay") {
            FieldTraits<Ref<Text>>::bind(out._CountdownDisplay, m, ctx);
        } else {
            ctx.problem("the loading countdown has no member \"" + key + "\"");
            continue;
        }
        // Only the object references go through the naming check, and only when the context asks
        // for it. A new reference member has to be added here as well as to the chain above.
        bool isObject = key == "_Timer_Panel" || key == "_BackGround" || key == "_CountdownDisplay";
        if (isObject && ctx.checksNames()) detail::checkObjectName(m, key, ctx);
    }
}
