/*
 * Turns one banner slot of a layout into a _bannerAd, taking only its position and size, each
 * written by name or by number. The slot is reset first; a bad value or an unknown key is reported
 * through the context while the remaining keys are still read.
 */
#include "ads/banner_ad_unit.h"

#include "ads/layout_enum.h"

void engine::FieldTraits<_bannerAd>::bind(_bannerAd& out, const LayoutValue& v, BindContext& ctx) {
    // The order must follow the numbering of platform::AdViewPosition, because bindEnum casts the
    // index to the value: "TopCenter" is found at index 1 and becomes value 1.
    static const std::vector<std::string> positions = {"TopLeft",    "TopCenter",    "TopRight",
                                                       "Centered",   "CenterLeft",   "CenterRight",
                                                       "BottomLeft", "BottomCenter", "BottomRight"};
    static const std::vector<std::string> sizes = {"Banner", "Adaptive", "MediumRectangle"};
    out = {};
    if (!v.isObject()) {
        ctx.problem("a banner slot should be {\"AdPosition\", \"bannerSize\"}, found " + v.dump());
        return;
    }
    for (const auto& key : v.keys()) {
        // Sizes beyond the known three are kept as numbers: the adapter reports and skips such a slot.
        if (key == "AdPosition")
            ads::bindEnum(out.AdPosition, v.member(key), ctx, positions, true);
        else if (key == "bannerSize")
            ads::bindEnum(out.bannerSize, v.member(key), ctx, sizes, true);
        else
            ctx.problem("a banner slot has no member \"" + key +
                        "\" (its ids come from ads.banners in settings)");
    }
}
