#pragma once

#include <map>
#include <string>

#include "engine/event.h"
#include "platform/ad_error.h"
#include "platform/ad_info.h"

namespace platform {

class MediationSdk;

// One full-screen format of the mediation SDK: interstitial, rewarded or
// app-open. Loads are kept per ad unit id; a show uses up the loaded ad.
// Every outcome arrives as an event on the main thread frames after its
// cause, never inside the call.
class FullScreenAds {
  public:
    FullScreenAds(MediationSdk& sdk, AdFormat format) : sdk_(sdk), format_(format) {}
    FullScreenAds(const FullScreenAds&) = delete;
    FullScreenAds& operator=(const FullScreenAds&) = delete;

    AdFormat format() const { return format_; }
    // A load for an id that is already loading is ignored; one for a loaded id reports loaded again.
    void load(const std::string& adUnitId);
    bool isReady(const std::string& adUnitId) const;
    void show(const std::string& adUnitId);

    engine::Event<const std::string&, const AdInfo&> loaded;
    engine::Event<const std::string&, const AdError&> loadFailed;
    engine::Event<const std::string&, const AdInfo&> displayed;
    engine::Event<const std::string&, const AdError&, const AdInfo&> displayFailed;
    engine::Event<const std::string&, const AdInfo&> hidden;
    engine::Event<const std::string&, const AdInfo&> clicked;
    engine::Event<const std::string&, const AdReward&, const AdInfo&> rewardReceived;  // rewarded only
    engine::Event<const std::string&, const AdInfo&> revenuePaid;

  private:
    enum class UnitState { Loading, Loaded };
    AdInfo infoFor(const std::string& adUnitId) const;
    void finishLoad(const std::string& adUnitId, bool fills, AdErrorCode code);

    MediationSdk& sdk_;
    AdFormat format_;
    std::map<std::string, UnitState> units_;
    int loadsAnswered_ = 0;  // counts toward failFirst

    friend class MediationSdk;
};

}  // namespace platform
