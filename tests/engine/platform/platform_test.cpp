// The device services: which web addresses may leave the game (and how a refused one is shown),
// the settings read from the config file (and what a wrong or unknown key says), the local ad
// provider's loads and shows, and a card on the screen taking the presses meant for it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/platform_module.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/input.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

TEST(WebAddressTest, OnlyPlainHttpAndHttpsAddressesMayBeOpened) {
  struct Case {
    const char* address;
    bool allowed;
  };
  // An ampersand is refused along with spaces, quotes and control characters, although addresses
  // commonly use it to join query parameters. The allowed address with a query has just one
  // parameter.
  for (const Case& c : {
           Case{"https://stopline.example/more-games", true},
           Case{"http://stopline.example/more-games?page=2#top", true},
           Case{"https://stopline.example/~maker/games", true},
           Case{"ftp://stopline.example/", false},
           Case{"file:///etc/passwd", false},
           Case{"javascript:alert(1)", false},
           Case{"stopline.example", false},
           Case{"https://", false},
           Case{"https:///path", false},
           Case{"HTTPS://stopline.example", false},
           Case{"https://stopline.example/a b", false},
           Case{"https://stopline.example/\tx", false},
           Case{"https://stopline.example/;rm -rf ~", false},
           Case{"https://stopline.example/$(reboot)", false},
           Case{"https://stopline.example/`id`", false},
           Case{"https://stopline.example/a|b", false},
           Case{"https://stopline.example/a&b", false},
           Case{"https://stopline.example/'x'", false},
           Case{"https://stopline.example/\"x\"", false},
           Case{"https://stopline.example/a\nb", false},
           Case{"", false},
       }) {
    EXPECT_EQ(engine::refused_web_address(c.address).empty(), c.allowed) << c.address;
  }
}

// The opener applies the same rules itself, so a caller need not check first: open() returns false
// for a refused address and leaves it out of the record.
TEST(WebAddressTest, ARefusedAddressIsNotHandedOn) {
  engine::RecordingWebOpener opener;
  EXPECT_FALSE(opener.open("https://stopline.example/x y"));
  EXPECT_FALSE(opener.open("ftp://stopline.example/"));
  EXPECT_TRUE(opener.open("https://stopline.example/more"));
  EXPECT_TRUE(opener.open("https://stopline.example/more"));
  // The same address opened twice is recorded twice, in order, so a test can count the openings.
  EXPECT_EQ(opener.opened(),
            (std::vector<std::string>{"https://stopline.example/more", "https://stopline.example/more"}));
}

TEST(WebAddressTest, ARefusedAddressIsShownWholeWithItsControlBytesWrittenOut) {
  using namespace std::string_literals;
  // Both members are std::string, and the literals holding raw bytes carry the s suffix, because
  // the first address contains a zero byte. A plain C string would end there and lose ";reboot".
  struct Case {
    std::string address, shown;
  };
  // The expected texts are raw strings, so \x00 in them is four visible characters and not one
  // byte. The line break \r\n must come out as \x0d\x0a.
  for (const Case& c : {
           Case{"https://a.example/x\0;reboot"s, R"(https://a.example/x\x00;reboot)"},
           Case{"https://a.example/\x1b[2J\r\nstopline: fine"s, R"(https://a.example/\x1b[2J\x0d\x0astopline: fine)"},
           Case{"https://a.example/\x7f\xff"s, R"(https://a.example/\x7f\xff)"},
           // A backslash is doubled, so that a written-out byte cannot be mistaken for one.
           Case{R"(https://a.example/\x00)", R"(https://a.example/\\x00)"},
       }) {
    SCOPED_TRACE(c.shown);
    engine::RecordingWebOpener opener;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.open(c.address));
    const std::string err = testing::internal::GetCapturedStderr();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The reason that follows the last colon is left open.
    EXPECT_EQ(err.rfind("stopline: not opening the web address \"" + c.shown + "\": ", 0), 0u) << err;
    // The first line break must also be the last character. An address holding \r\n that was
    // printed raw would break the line earlier and fail here.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    EXPECT_TRUE(opener.opened().empty());
  }
}

TEST(PlatformSettingsTest, AnUnknownTopLevelKeyIsNamedAndTheRestIsStillRead) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "config.json";
  struct Case {
    const char* config;
    std::vector<std::string> problems;  // after the file's name
  };
  // Problems are compared by position, so their order counts. The misspelt "ad" gives one problem
  // for the whole object and none for the card_seconds inside it, and control characters in a key
  // are written out just as they are in a refused address.
  const Case cases[] = {
      {R"({"startup_scene": "Startup", "more_games_address": "https://a.example/", "ads": {}})", {}},
      {R"({"colour": "red", "more_games_address": "https://a.example/", "startup": 1})",
       {R"(: "colour" is not a setting; it is ignored)", R"(: "startup" is not a setting; it is ignored)"}},
      {R"({"more_games_address": "https://a.example/", "ad": {"card_seconds": 1}})", {R"(: "ad" is not a setting)"}},
      {R"({"more_games_address": "https://a.example/", "a\u0000b\n": 1})", {R"(: "a\x00b\x0a" is not a setting)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // it is read. Opening it also empties the file left by the previous case.
    std::ofstream(file) << c.config;
    std::vector<std::string> problems;
    const engine::PlatformSettings s = engine::read_platform_settings(file, problems);
    EXPECT_EQ(s.more_games_address, "https://a.example/") << "a stray key stops nothing else being read";
    // This has to stop the test on a mismatch, since the loop below uses the same index for both
    // lists.
    ASSERT_EQ(problems.size(), c.problems.size());
    for (std::size_t i = 0; i < problems.size(); ++i)
      EXPECT_EQ(problems[i].find(file.string() + c.problems[i]), 0u) << problems[i];
  }
}

TEST(PlatformSettingsTest, ReadsTheConfigAndNamesEveryWrongKey) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "config.json";
  // Four of the keys are wrong, each in its own way: a negative time, text where a number belongs,
  // a number where text belongs, and an unknown name. The two good values beside them must still
  // be read.
  std::ofstream(file) << R"({"startup_scene": "Startup", "more_games_address": "https://a.example/",
    "ads": {"interstitial_unit": "unit/7", "interstitial_load_seconds": 0.5, "card_seconds": -1,
            "video_load_seconds": "soon", "video_game_id_android": 42, "colour": "red"}})";
  std::vector<std::string> problems;
  const engine::PlatformSettings s = engine::read_platform_settings(file, problems);
  EXPECT_EQ(s.more_games_address, "https://a.example/");
  EXPECT_EQ(s.interstitial_unit, "unit/7");
  EXPECT_FLOAT_EQ(s.times.interstitial_load_seconds, 0.5f);
  // Wrong ones keep their defaults, each said once with the file and the key.
  const engine::PlatformSettings defaults;
  EXPECT_FLOAT_EQ(s.times.card_seconds, defaults.times.card_seconds);
  EXPECT_FLOAT_EQ(s.times.video_load_seconds, defaults.times.video_load_seconds);
  EXPECT_EQ(s.video_game_id_android, defaults.video_game_id_android);
  // With four problems in all and four different keys looked for below, no key can be reported
  // twice.
  ASSERT_EQ(problems.size(), 4u);
  // The order of the problems is left open here: for each key some message must name it and also
  // begin with the file's path.
  for (const char* key : {"ads.card_seconds", "ads.video_load_seconds", "ads.video_game_id_android", "ads.colour"}) {
    bool named = false;
    for (const std::string& p : problems)
      named = named || (p.find(key) != std::string::npos && p.find(file.string()) == 0);
    EXPECT_TRUE(named) << key;
  }
  // A file without the keys, or with no file at all, gives the defaults and no problem.
  problems.clear();
  std::ofstream(file) << R"({"startup_scene": "Startup"})";
  EXPECT_EQ(engine::read_platform_settings(file, problems).interstitial_unit, defaults.interstitial_unit);
  EXPECT_EQ(engine::read_platform_settings(dir.path() / "none.json", problems).more_games_address, "");
  EXPECT_TRUE(problems.empty());
}

TEST(PlatformSettingsTest, AdsOnTheDesktopAreOffUnlessTheConfigTurnsThemOn) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "config.json";
  struct Case {
    const char* ads;
    bool on;
    const char* problem;  // "" for none
  };
  // Nothing is converted to a boolean: "yes" and 1 both leave ads off and are reported, while a
  // missing key leaves them off silently.
  const Case cases[] = {
      {R"({})", false, ""},
      {R"({"on_desktop": true})", true, ""},
      {R"({"on_desktop": false})", false, ""},
      {R"({"on_desktop": "yes"})", false, R"(: "ads.on_desktop" must be true or false; the default is kept)"},
      {R"({"on_desktop": 1})", false, R"(: "ads.on_desktop" must be true or false; the default is kept)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    std::ofstream(file) << R"({"startup_scene": "Startup", "ads": )" << c.ads << "}";
    std::vector<std::string> problems;
    EXPECT_EQ(engine::read_platform_settings(file, problems).ads_on_desktop, c.on);
    if (*c.problem) {
      ASSERT_EQ(problems.size(), 1u);
      EXPECT_EQ(problems[0], file.string() + c.problem);
    } else {
      // The message is built only when the check fails, so front() is not called on an empty list.
      EXPECT_TRUE(problems.empty()) << problems.front();
    }
  }
  // What the game ships with.
  std::vector<std::string> problems;
  EXPECT_FALSE(engine::read_platform_settings(std::filesystem::path(STOPLINE_CONTENT_DIR) / "config.json", problems)
                   .ads_on_desktop);
  // An unknown or wrongly typed key in the shipped config would be caught here.
  EXPECT_TRUE(problems.empty());
}

TEST(LocalAdsTest, AnInterstitialIsShownOnlyOnceItHasLoaded) {
  // Time moves only through tick(), so the test picks its moments exactly: 2.9 s is short of the 3
  // s load, and 0.2 s more makes 3.1 s.
  engine::LocalAds ads({.interstitial_load_seconds = 3, .video_load_seconds = 4, .card_seconds = 5});
  ads.show();
  EXPECT_EQ(ads.take_card(), "");
  ads.load("unit");
  ads.tick(2.9f);
  EXPECT_FALSE(ads.is_loaded());
  // Showing too early is dropped, not remembered: the ad is still there to be shown once it has
  // loaded.
  ads.show();
  EXPECT_EQ(ads.take_card(), "");
  ads.tick(0.2f);
  EXPECT_TRUE(ads.is_loaded());
  ads.load("unit");  // one at a time: no second ad waits behind the first
  ads.show();
  EXPECT_EQ(ads.take_card(), "Ads/Interstitial");
  EXPECT_FALSE(ads.is_loaded());
  // A hundred seconds would be ample for a second load, so this also proves that the repeated
  // load() above queued nothing.
  ads.tick(100);
  EXPECT_FALSE(ads.is_loaded());  // shown once; nothing more without a new load
  // An empty unit name starts no load, even though 10 s is well past the loading time.
  ads.load("");
  ads.tick(10);
  EXPECT_FALSE(ads.is_loaded());
}

TEST(LocalAdsTest, TheVideoPlacementIsReadyOnlyAfterTheServiceStartedAndFetched) {
  engine::LocalAds ads({.interstitial_load_seconds = 3, .video_load_seconds = 4, .card_seconds = 5});
  // Time before the service starts does not count: these 10 s exceed the 4 s fetch, yet 3.9 s
  // after the start the video is still not ready.
  ads.tick(10);
  EXPECT_FALSE(ads.is_ready("video"));
  ads.initialise("", false);
  EXPECT_FALSE(ads.is_initialised());
  ads.initialise("1000001", false);
  EXPECT_TRUE(ads.is_initialised());
  ads.tick(3.9f);
  EXPECT_FALSE(ads.content("video").has_value());
  ads.tick(0.2f);
  ASSERT_TRUE(ads.content("video").has_value());
  ads.show(*ads.content("video"));
  EXPECT_EQ(ads.take_card(), "Ads/Video");
  EXPECT_FALSE(ads.is_ready("video"));
  // Unlike the interstitial, the video is fetched again by itself after a show. No call is made
  // here, and 4.1 s is just past the 4 s fetch.
  ads.tick(4.1f);
  EXPECT_TRUE(ads.is_ready("video"));
}

class CardTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    // The content root is set before the base set-up runs, so that it is already in place by then.
    content_root_ = STOPLINE_FIXTURES_DIR "/content";
    SceneTest::SetUp();
  }
};

TEST_F(CardTest, ACardCoversTheGameTakesItsPressesAndGoesAfterItsTime) {
  ASSERT_TRUE(load("Empty"));
  engine::Platform& p = engine::platform();
  p.interstitials().load("unit");
  // The extra 0.1 s carries the clock past the loading time, whatever the settings give for it.
  seconds(p.settings().times.interstitial_load_seconds + 0.1);
  ASSERT_TRUE(p.interstitials().is_loaded());
  p.interstitials().show();
  frames(1);
  EXPECT_EQ(p.card(), "Ads/Interstitial");
  // Drawn last in the GUI pass, over the whole screen.
  const auto& draws = engine::Gui::current()->draws();
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().texture, "Ads/Interstitial");
  EXPECT_EQ(draws.back().rect, (engine::Rect{0, 0, 1280, 720}));
  // A press closes it and the game never sees the press, nor the finger while it is held.
  input_->feed_touch(3, engine::TouchPhase::Began, {100, 100});
  frames(1);
  EXPECT_EQ(p.card(), "");
  EXPECT_TRUE(input_->touches().empty());
  // Finger 3 closed the card and is still down, so its later moves stay hidden although the card
  // is gone. A new finger, 4, is needed to show that touches reach the game again.
  input_->feed_touch(3, engine::TouchPhase::Moved, {120, 100});
  frames(1);
  EXPECT_TRUE(input_->touches().empty());
  input_->feed_touch(3, engine::TouchPhase::Ended, {120, 100});
  frames(2);
  input_->feed_touch(4, engine::TouchPhase::Began, {100, 100});
  frames(1);
  ASSERT_EQ(input_->touches().size(), 1u);  // with the card gone, fingers are the game's again
  input_->feed_touch(4, engine::TouchPhase::Ended, {100, 100});
  frames(2);
  // A key closes the next one; left alone, one goes after its seconds of real time.
  p.interstitials().load("unit");
  seconds(p.settings().times.interstitial_load_seconds + 0.1);
  p.interstitials().show();
  frames(1);
  input_->feed_key("space", true);
  frames(1);
  // The key that closes the card is used up in that same frame, so the game does not see it go
  // down.
  EXPECT_FALSE(input_->key_went_down("space"));
  EXPECT_EQ(p.card(), "");
  input_->feed_key("space", false);
  p.interstitials().load("unit");
  seconds(p.settings().times.interstitial_load_seconds + 0.1);
  p.interstitials().show();
  frames(1);
  // The card is looked at about 0.2 s before its time is up and again about 0.1 s after, with no
  // input in between, so only the passing of time can have removed it.
  seconds(p.settings().times.card_seconds - 0.2);
  EXPECT_EQ(p.card(), "Ads/Interstitial");
  seconds(0.3);
  EXPECT_EQ(p.card(), "");
}

}  // namespace
