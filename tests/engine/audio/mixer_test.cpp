/*
 * Checks sound mixing by running whole frames on a silent device and reading back sample counts,
 * playing states and the peak of the last mix. Clips hold one constant value, so the expected peak
 * is simple arithmetic: the values of the sounding voices, times their volumes, added up. A test
 * creates sources in a loaded blank scene, starts them, steps frames and only then reads the peak,
 * since mixing happens as frames run. The WAV tests need no scene: they encode samples in memory,
 * alter header bytes by offset and decode the result.
 */
#include <cmath>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/audio/volume.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

// The length is cut down to whole samples: 0.1 s becomes 4410 samples, which is 6 frames of 735.
std::shared_ptr<const AudioClip> constant_clip(float value, double seconds) {
  auto c = std::make_shared<AudioClip>();
  c->samples.assign(static_cast<std::size_t>(seconds * kMixRate), value);
  return c;
}

class MixerTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The master volume is set through a free function, not through the mixer, so it is put back
    // to 1 before and after a test; otherwise the 0.5 set by one test could scale the peaks of the
    // next.
    set_master_volume(1);
    ASSERT_TRUE(load("Blank"));
    mixer_ = rt_->module<Mixer>();
    // A fatal failure in SetUp keeps the test body from running, so tests can use mixer_ without
    // checking it.
    ASSERT_NE(mixer_, nullptr);
    ASSERT_FALSE(mixer_->has_device());  // tests are headless: the silent device
  }
  void TearDown() override {
    set_master_volume(1);
    SceneTest::TearDown();
  }
  // The reference is good only as long as the object created here; it must not be used after the
  // object is destroyed.
  AudioSource& source(const std::string& name) { return *rt_->world.create(name)->add<AudioSource>(); }
  Mixer* mixer_ = nullptr;
};

TEST_F(MixerTest, SilentDeviceAdvancesByRealFrameTime) {
  frames(60);
  // 60 frames of 1/60 s are one second of sound, whatever the time scale.
  EXPECT_NEAR(static_cast<double>(mixer_->samples_mixed()), kMixRate, 1.0);
  rt_->clock.set_time_scale(0);
  frames(60);
  EXPECT_NEAR(static_cast<double>(mixer_->samples_mixed()), 2.0 * kMixRate, 1.0);
}

// One source played in a given way; how many frames of 1/60 s (735 samples) it is still heard.
struct PlayCase {
  const char* what;
  double clip_seconds;
  bool loop;
  float pitch;
  bool once;
  // At double pitch a frame uses up 1470 of the 4410 samples, so the clip ends in frame 3 and the
  // value is 2; at half pitch it ends in frame 12, giving 11.
  int playing_after;  // last frame count at which playing() is still true (-1: plays on)
};

TEST_F(MixerTest, SourcesEndWhenTheirClipIsOver) {
  const PlayCase cases[] = {
      {"0.1 s clip, 6 frames exactly", 0.1, false, 1, false, 5},
      {"0.1 s clip at double pitch", 0.1, false, 2, false, 2},
      {"0.1 s clip at half pitch", 0.1, false, 0.5f, false, 11},
      {"looping clip plays on", 0.1, true, 1, false, -1},
      {"one-shot 0.1 s", 0.1, false, 1, true, 5},
      {"one-shot ignores loop", 0.1, true, 1, true, 5},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AudioSource& s = source("Case" + std::to_string(n++));
    s.set_clip(constant_clip(0.1f, c.clip_seconds));
    s.loop = c.loop;
    s.pitch = c.pitch;
    if (c.once)
      s.play_once();
    else
      s.play();
    EXPECT_TRUE(s.playing());
    // For a looping clip 120 frames are 2 s, or 20 passes through 0.1 s.
    const int limit = c.playing_after < 0 ? 120 : c.playing_after;
    for (int f = 1; f <= limit; ++f) {
      frames(1);
      ASSERT_TRUE(s.playing()) << "stopped after frame " << f;
    }
    // One frame past the limit pins the end to an exact frame: a clip that stops early fails in
    // the loop above, one that stops late fails here.
    frames(1);
    EXPECT_EQ(s.playing(), c.playing_after < 0);
    s.stop();
    EXPECT_FALSE(s.playing());
  }
}

TEST_F(MixerTest, OneShotsOverlayTheMainVoiceAndVolumesScale) {
  AudioSource& s = source("Overlay");
  s.set_clip(constant_clip(0.25f, 0.5));
  s.loop = true;
  s.play();
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.25f, 1e-5);

  s.play_once(constant_clip(0.5f, 0.05));
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.75f, 1e-5);
  EXPECT_EQ(s.one_shots(), 1u);
  // The one-shot's 2205 samples fill 3 frames. This brings the total to 4, so the last peak comes
  // from a frame with the loop alone.
  frames(3);  // the one-shot is over, the loop goes on
  EXPECT_EQ(s.one_shots(), 0u);
  EXPECT_TRUE(s.main_playing());
  EXPECT_NEAR(mixer_->last_peak(), 0.25f, 1e-5);

  s.volume = 0.5f;
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.125f, 1e-5);
  set_master_volume(0.5f);
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.0625f, 1e-5);
  s.volume = 0;
  frames(1);
  EXPECT_TRUE(s.playing());  // muted, not stopped
  EXPECT_EQ(mixer_->last_peak(), 0.0f);
}

TEST_F(MixerTest, MixIsClippedAndSourcesOfInactiveObjectsAreSilent) {
  AudioSource& a = source("A");
  AudioSource& b = source("B");
  a.set_clip(constant_clip(0.8f, 1));
  b.set_clip(constant_clip(0.8f, 1));
  a.play();
  b.play();
  frames(1);
  // The sum would be 1.6; clipping gives exactly 1, hence no tolerance.
  EXPECT_EQ(mixer_->last_peak(), 1.0f);
  b.object()->set_active(false);
  EXPECT_FALSE(b.playing());  // deactivation stops a source
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.8f, 1e-5);
}

TEST_F(MixerTest, ChangingTheClipStopsTheMainVoiceButTheSameClipDoesNot) {
  AudioSource& s = source("Switch");
  auto one = constant_clip(0.1f, 1), two = constant_clip(0.2f, 1);
  s.set_clip(one);
  s.play();
  s.play_once(two);
  // No frames run in this test, so a voice can stop only through these calls, not by reaching its
  // clip's end.
  s.set_clip(one);
  EXPECT_TRUE(s.main_playing());
  s.set_clip(two);
  EXPECT_FALSE(s.main_playing());
  EXPECT_EQ(s.one_shots(), 1u);  // one-shots are not the clip's
  s.play();
  EXPECT_TRUE(s.main_playing());
  s.set_clip(std::shared_ptr<const AudioClip>());
  s.play();  // nothing to play
  EXPECT_FALSE(s.main_playing());
}

TEST(WavDecode, FormatsAreConvertedToMonoAtTheMixRate) {
  std::vector<float> ramp(2205);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / ramp.size() - 0.5f;
  std::string error;
  auto at_22k = decode_wav(encode_wav(ramp, 22050), "ramp", error);
  ASSERT_TRUE(at_22k) << error;
  EXPECT_NEAR(at_22k->seconds(), 0.1, 0.001);
  EXPECT_NEAR(at_22k->samples[0], -0.5f, 1e-3);
  // Neighbouring ramp values differ by 1/2205, about 0.00045, so the tolerance allows an error of
  // roughly two source samples.
  EXPECT_NEAR(at_22k->samples[2000], ramp[1000], 1e-3);  // twice the rate, twice the index

  auto at_44k = decode_wav(encode_wav(ramp, kMixRate), "ramp", error);
  ASSERT_TRUE(at_44k) << error;
  EXPECT_EQ(at_44k->samples.size(), ramp.size());

  // 8-bit stereo, channels averaged: left full up, right silent.
  std::vector<std::uint8_t> st = encode_wav({0, 0}, kMixRate);
  // The two 16-bit samples are 4 data bytes from offset 44 on, which read as 8-bit stereo make two
  // frames again. Unsigned 8-bit audio is silent at 128, so 255 is 127/128, and averaged with the
  // silent right channel it gives 127/256.
  st[22] = 2;  // channels
  st[34] = 8;  // bits
  st[32] = 2;  // block align
  st[44] = 255;
  st[45] = 128;
  auto stereo = decode_wav(st, "stereo", error);
  ASSERT_TRUE(stereo) << error;
  ASSERT_EQ(stereo->samples.size(), 2u);
  EXPECT_NEAR(stereo->samples[0], 127.0f / 256, 1e-3);
}

TEST(WavDecode, BrokenFilesSayWhy) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<std::uint8_t> good = encode_wav({0.1f, 0.2f}, kMixRate);
  auto no_data = good;
  // Spoils the first letter of the data chunk's id, so the chunk is no longer found under its
  // name.
  no_data[36] = 'x';
  auto bad_bits = good;
  bad_bits[34] = 12;
  // 30 bytes hold the 12-byte RIFF header, the 8-byte chunk header and only 10 of the 16 format
  // bytes.
  auto short_fmt = std::vector<std::uint8_t>(good.begin(), good.begin() + 30);
  const Case cases[] = {
      {"empty", {}, "not a RIFF/WAVE file"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
      {"no data chunk", no_data, "it has no data chunk"},
      {"12-bit samples", bad_bits, "unsupported sample format"},
      {"cut in the format chunk", short_fmt, "its format chunk is cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(decode_wav(c.bytes, "x", error));
    // Only part of the message is compared, so it may carry more text around the reason.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace

namespace {
// The mixer hears the sources that are alive and active, however they came and went: one added to
// a living object is heard at once, one on a destroyed object is gone from the mix with it.
TEST_F(MixerTest, SourcesJoinAndLeaveTheMixWithTheirObjects) {
  SceneObject* late = rt_->world.create("Late");
  // Inactive before the source is added, so the source first becomes active through set_active
  // below.
  late->set_active(false);
  AudioSource& a = *late->add<AudioSource>();
  a.set_clip(constant_clip(0.3f, 1));
  frames(1);
  EXPECT_EQ(mixer_->last_peak(), 0.0f) << "nothing plays";
  late->set_active(true);
  a.play();
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.3f, 1e-5);
  AudioSource& b = source("Doomed");
  b.set_clip(constant_clip(0.2f, 1));
  b.play();
  frames(1);
  EXPECT_NEAR(mixer_->last_peak(), 0.5f, 1e-5);
  rt_->world.destroy(b.object());
  frames(2);
  EXPECT_NEAR(mixer_->last_peak(), 0.3f, 1e-5);
  rt_->world.destroy(late);
  // Only 6 of the clip's 60 frames have run since play(), so the silence comes from destroying the
  // object, not from the clip's end.
  frames(2);
  EXPECT_EQ(mixer_->last_peak(), 0.0f);
}
}  // namespace
