/*
 * Maps an ad format to one of two fixed texts, an upper-case label or a lower-case name, through
 * two independent switches.
 */
#include "platform/ad_info.h"

namespace platform {

std::string adFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
        case AdFormat::AppOpen:
            return "APPOPEN";
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MediumRectangle:
            return "MREC";
    }
    // Reached only by a value outside the enumeration. As the switch has no default case,
    // compilers that warn about unhandled enumerators can point out a format added later.
    return "UNKNOWN";
}

std::string adFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "app-open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MediumRectangle:
            return "medium rectangle";
    }
    return "unknown";
}

}  // namespace platform
