#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "platform/ad_error.h"
#include "platform/ad_info.h"
#include "platform/ad_screen.h"
#include "platform/ad_view_position.h"

namespace platform {

class MediationSdk;

// The mediation SDK's banners, or its medium rectangles: views created at a
// screen position that load by themselves once created, and are shown,
// hidden and destroyed by ad unit id. A shown view pays for an impression
// each time it comes on screen loaded.
class AdViews {
  public:
    AdViews(MediationSdk& sdk, AdFormat format) : sdk_(sdk), format_(format) {}
    AdViews(const AdViews&) = delete;
    AdViews& operator=(const AdViews&) = delete;

    AdFormat format() const { return format_; }
    void create(const std::string& adUnitId, AdViewPosition position);
    // Kept per id, also for a view created later.
    void setExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void setBackgroundColor(const std::string& adUnitId, engine::Color colour);
    void load(const std::string& adUnitId);
    void show(const std::string& adUnitId);
    void hide(const std::string& adUnitId);
    void destroy(const std::string& adUnitId);

    std::vector<AdViewSlotView> views() const;

    engine::Event<const std::string&, const AdInfo&> loaded;
    engine::Event<const std::string&, const AdError&> loadFailed;
    engine::Event<const std::string&, const AdInfo&> revenuePaid;

  private:
    struct View {
        AdViewPosition position = AdViewPosition::TopCenter;
        bool loading = false;
        bool loaded = false;
        bool visible = false;
    };
    struct Look {
        std::map<std::string, std::string> extraParameters;
        engine::Color background{0, 0, 0, 1};
    };
    View* find(const std::string& adUnitId);
    void requestLoad(const std::string& adUnitId, View& view);
    void finishLoad(const std::string& adUnitId, bool fills, AdErrorCode code);
    void payImpression(const std::string& adUnitId);
    AdInfo infoFor(const std::string& adUnitId) const;
    std::string label(const std::string& adUnitId) const;

    MediationSdk& sdk_;
    AdFormat format_;
    std::map<std::string, View> views_;
    std::map<std::string, Look> looks_;
    int loadsAnswered_ = 0;
};

}  // namespace platform
