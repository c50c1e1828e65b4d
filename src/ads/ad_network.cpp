/*
 * Binds a layout value to an ad network through the shared enum binder.
 */
#include "ads/ad_network.h"

#include "ads/layout_enum.h"

void engine::FieldTraits<AdNetwork>::bind(AdNetwork& out, const LayoutValue& v, BindContext& ctx) {
    ads::bindEnum(out, v, ctx, {"Max"}, true);
}
