#pragma once

#include <string_view>

namespace services {

// Whether the status lines below are written (debug.adsDebugMode); AdsController.DebugMode names
// this same switch.
inline bool statusLinesShown = false;

// The shared debug log of the ads and online-service classes: the line is
// written only while AdsController.DebugMode is set, as an error when
// `errorLog` is set. Lines that must reach every build go to the log directly.
void PrintStatus(std::string_view text, bool errorLog = false);

}  // namespace services
