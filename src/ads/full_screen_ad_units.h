#pragma once

#include <string>

// The three alternate ad unit ids of one full-screen format, per platform;
// filled from settings (ads.interstitial, ads.rewarded, …).
struct FullScreenAdUnitIds {
    std::string ANDROID_1;
    std::string ANDROID_2;
    std::string ANDROID_3;
    std::string IOS_1;
    std::string IOS_2;
    std::string IOS_3;
};

struct _InterstitialAd : FullScreenAdUnitIds {};
struct _RewardedAd : FullScreenAdUnitIds {};
struct _RewardedInterstitialAd : FullScreenAdUnitIds {};
struct _AppOpenAd : FullScreenAdUnitIds {};
