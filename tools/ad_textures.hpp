// The local ad provider's two full-screen cards (Ads/Interstitial, Ads/Video).
#pragma once
#include <string>

bool ad_textures(const std::string& out);
