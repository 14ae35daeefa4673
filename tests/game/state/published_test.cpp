// Published instances: each owner publishes itself at its moment (creation or first frame), the
// reference keeps the data alive after the scene is gone.
#include <gtest/gtest.h>

#include "game/driving/audiomanager.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

// Checks when an owner fills its class's shared mee reference and how long that reference holds
// it. The first test adds each owner to the Blank scene and reads mee before and after one frame.
// The second follows a Leveltarget through a scene change.
class PublishedTest : public SceneTest {};

template <class T, class Ref>
void check_published(engine::Runtime& rt, Ref& mee, bool on_creation) {
  // Cleared first, because an instance left from earlier would fail the null check for owners that
  // publish on their first frame.
  mee.reset();
  auto b = std::make_shared<T>();
  rt.world.create("Owner")->add_component(b);
  EXPECT_EQ(mee.get(), on_creation ? b.get() : nullptr);
  rt.frame(1.0f / 60);
  EXPECT_EQ(mee.get(), b.get());
  mee.reset();
}

TEST_F(PublishedTest, OwnersPublishAtTheirMoment) {
  ASSERT_TRUE(load("Blank"));
  check_published<Leveltarget>(*rt_, Leveltarget::mee, false);
  check_published<Audiomanager>(*rt_, Audiomanager::mee, false);
  check_published<Bogiechange>(*rt_, Bogiechange::mee, false);
  check_published<Upgradepage>(*rt_, Upgradepage::mee, true);
  check_published<GameConfigs>(*rt_, GameConfigs::mee, true);
}

TEST_F(PublishedTest, LeveltargetStaysReadableAfterItsSceneIsGone) {
  ASSERT_TRUE(load("Blank"));
  rt_->world.create("Referee")->add<Leveltarget>();
  frames(1);
  ASSERT_TRUE(Leveltarget::mee);
  // A weak pointer adds no ownership, so it expires once mee, the last owner after the scene
  // change, is reset.
  std::weak_ptr<Leveltarget> watch = Leveltarget::mee;
  ASSERT_TRUE(load("Sandbox"));
  EXPECT_FALSE(watch.expired());
  EXPECT_EQ(Leveltarget::mee->object(), nullptr);
  Leveltarget::mee.reset();
  EXPECT_TRUE(watch.expired());
}
