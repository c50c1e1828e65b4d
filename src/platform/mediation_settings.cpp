/*
 * Maps an ad format to its own block of outcomes, returned by reference so that callers can change
 * it in place.
 */
#include "platform/mediation_settings.h"

namespace platform {

AdFormatBehaviour& MediationSettings::of(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return interstitial;
        case AdFormat::Rewarded:
            return rewarded;
        case AdFormat::AppOpen:
            return appOpen;
        case AdFormat::Banner:
            return banner;
        case AdFormat::MediumRectangle:
            return mediumRectangle;
    }
    // Reached only by a value that is none of the listed formats.
    return interstitial;
}

const AdFormatBehaviour& MediationSettings::of(AdFormat format) const {
    // Casting const away changes nothing here, as the other overload only picks a member and
    // writes none.
    return const_cast<MediationSettings&>(*this).of(format);
}

}  // namespace platform
