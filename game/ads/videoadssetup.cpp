/*
 * Fills in missing game identifiers from the settings and passes the Android one to the video
 * service, provided desktop ads are on.
 */
#include "game/ads/videoadssetup.hpp"

#include "engine/platform/platform_module.hpp"

void VideoAdsSetup::describe(engine::ClassBuilder<VideoAdsSetup>& c) {
  c.field("androidGameId", &VideoAdsSetup::androidGameId)
      .field("iosGameId", &VideoAdsSetup::iosGameId)
      .field("testMode", &VideoAdsSetup::testMode);
}

void VideoAdsSetup::first_frame() {
  engine::Platform& p = engine::platform();
  if (!p.settings().ads_on_desktop) return;  // no ad is asked for, so the service is not started
  if (androidGameId.empty()) androidGameId = p.settings().video_game_id_android;
  if (iosGameId.empty()) iosGameId = p.settings().video_game_id_ios;
  engine::VideoService& videos = p.videos();
  // The second check keeps another object of this class from starting a running service again.
  if (videos.is_supported() && !videos.is_initialised()) videos.initialise(androidGameId, testMode);
}
