#pragma once
// The advertising and store-link settings: unit identifiers, the store's
// addresses, the share message, the house ads the local provider shows and
// its timings. The values in force come from assets/config/ads.json.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/LocalAdProvider.h"

namespace game {

struct AdSettings {
    std::string bannerId = "house-banner";
    std::string interstitialId = "house-interstitial";
    std::string rewardedId = "house-rewarded";
    // The maker's identifier in the store (more games) and this game's (rate, share).
    std::string makerId = "eggstorm-makers";
    std::string appId = "eggstorm";
    // Show the banner as soon as the service starts.
    bool isStartBanner = false;
    // Store addresses that the identifiers complete; empty (the link is not offered) until the
    // game has real pages.
    std::string storeProductPage;
    std::string storeDeveloperPage;
    // Shared before the link to this game's store page.
    std::string shareMessage = "Play Eggstorm with me!";
    // The local provider: real seconds of a load, of a slowed load, of the cards.
    float loadSeconds = 0.6f;
    float slowLoadSeconds = 4.f;
    float interstitialSeconds = 5.f;
    float videoSeconds = 5.f;
    std::vector<engine::HouseAd> houseAds;

    // The local provider's options from these settings.
    engine::LocalAdOptions ProviderOptions(engine::AdFaults faults, bool headless) const;
};

// Where the settings live: <assets>/config/ads.json.
std::filesystem::path AdSettingsPath();

// Reads the settings from a JSON file. A missing or unreadable file, or one that is not valid
// JSON, gives the built-in settings; a missing or bad field keeps its built-in value. Every
// problem is logged with the file and the reason.
AdSettings LoadAdSettings(const std::filesystem::path& file);
AdSettings ParseAdSettings(std::string_view json, std::string_view source);

}  // namespace game
