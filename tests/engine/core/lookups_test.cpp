// What the frame keeps so as not to look things up again: each object's answer to get<T>, the
// runtime's module by type, whether an object (and so each behaviour on it) is active in the
// hierarchy, and the objects kept by name or tag (KeptRef). Each is kept across frames, so each is
// driven here through what changes it in the middle of a frame: a component added, an object
// switched off or moved under another, destroyed, replaced, renamed, a world made anew.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/kept_ref.hpp"
#include "engine/core/module.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

namespace {

// Runs what it is given in its next every-frame call.
class Actor : public engine::Behaviour {
 public:
  std::function<void(Actor&)> next;
  int Frames = 0;
  void frame() override {
    ++Frames;
    if (auto act = std::exchange(next, nullptr)) act(*this);
  }
};

// Counts its every-frame calls; nothing else.
class Tally : public engine::Behaviour {
 public:
  int Frames = 0;
  void frame() override { ++Frames; }
};

// A second kind of tally, to tell "the first component that is a Tally" from "a component".
class OtherTally : public Tally {};

struct Marker : engine::Module {
  int frames = 0;
  void begin_frame() override { ++frames; }
};

}  // namespace

class LookupsTest : public SceneTest {};

TEST_F(LookupsTest, AComponentAddedInAFrameIsFoundByTheNextAskEvenAfterANoWasKept) {
  engine::SceneObject* o = rt_->world.create("O");
  auto* actor = o->add<Actor>();
  EXPECT_EQ(o->get<Tally>(), nullptr);  // the "none" is kept...
  actor->next = [](Actor& a) { a.object()->add<OtherTally>(); };
  frames(1);
  // ...until a component comes: a base asked for finds the derived one.
  auto* tally = o->get<Tally>();
  ASSERT_NE(tally, nullptr);
  EXPECT_EQ(o->get<OtherTally>(), tally);
  EXPECT_EQ(o->get<engine::Behaviour>(), actor);  // still the first behaviour, as before
  // A second one of the kind does not displace the first.
  o->add<Tally>();
  EXPECT_EQ(o->get<Tally>(), tally);
  frames(1);
  EXPECT_EQ(tally->Frames, 1);  // born in the last frame, it was called in this one
}

TEST_F(LookupsTest, TheSharedAnswerOwnsTheComponentBeyondItsObject) {
  engine::SceneObject* o = rt_->world.create("O");
  o->add<Actor>();
  o->add<OtherTally>();
  std::shared_ptr<Tally> kept = o->get_shared<Tally>();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.get(), o->get<Tally>());
  rt_->world.destroy(o);
  frames(1);
  EXPECT_EQ(kept->object(), nullptr);  // gone with its object, still readable here
  EXPECT_EQ(kept.use_count(), 1);
}

TEST_F(LookupsTest, AModuleAddedAfterALookupIsFound) {
  EXPECT_EQ(rt_->module<Marker>(), nullptr);
  auto& added = static_cast<Marker&>(rt_->add_module(std::make_unique<Marker>()));
  EXPECT_EQ(rt_->module<Marker>(), &added);
  frames(2);
  EXPECT_EQ(added.frames, 2);
}

TEST_F(LookupsTest, BehavioursFollowTheirAncestorsActivityWhateverChangesIt) {
  auto& w = rt_->world;
  engine::SceneObject* root = w.create("Root");
  engine::SceneObject* mid = w.create("Mid", root);
  engine::SceneObject* leaf = w.create("Leaf", mid);
  auto* tally = leaf->add<Tally>();
  frames(1);
  EXPECT_EQ(tally->Frames, 1);

  struct Case {
    const char* what;
    std::function<void()> change;
    bool active;
  };
  engine::SceneObject* off = w.create("Off");
  off->set_active(false);
  const Case cases[] = {
      {"the root switched off", [&] { root->set_active(false); }, false},
      {"the root back on", [&] { root->set_active(true); }, true},
      {"the middle switched off, the leaf itself untouched", [&] { mid->set_active(false); }, false},
      {"the leaf moved from under it to the top", [&] { leaf->set_parent(nullptr); }, true},
      {"the leaf moved under an inactive object", [&] { leaf->set_parent(off); }, false},
      {"that object switched on", [&] { off->set_active(true); }, true},
      {"the leaf's own flag off", [&] { leaf->set_active(false); }, false},
      {"its parent switched off while the leaf's flag is off", [&] { off->set_active(false); }, false},
      {"both on again", [&] { leaf->set_active(true), off->set_active(true); }, true},
  };
  for (const Case& c : cases) {
    c.change();
    const int before = tally->Frames;
    frames(1);
    EXPECT_EQ(leaf->active(), c.active) << c.what;
    EXPECT_EQ(tally->is_live(), c.active) << c.what;
    EXPECT_EQ(tally->Frames - before, c.active ? 1 : 0) << c.what;
  }
}

TEST_F(LookupsTest, ASurvivorUnderADestroyedInactiveParentComesBackToLife) {
  auto& w = rt_->world;
  engine::SceneObject* parent = w.create("Parent");
  engine::SceneObject* child = w.create("Child", parent);
  child->set_survives_loads();
  auto* tally = child->add<Tally>();
  parent->set_active(false);
  frames(1);
  EXPECT_EQ(tally->Frames, 0);
  ASSERT_TRUE(load("Blank"));  // the parent goes; the child moves to the top level
  EXPECT_EQ(child->parent(), nullptr);
  EXPECT_TRUE(child->active());
  frames(1);
  EXPECT_EQ(tally->Frames, 1);
}

TEST_F(LookupsTest, AKeptObjectIsTheOneFoundUntilItGoesThenItsReplacement) {
  auto& w = rt_->world;
  engine::SceneObject* first = w.create("Lamp");
  engine::KeptRef lamp = engine::KeptRef::named("Lamp");
  EXPECT_EQ(lamp.get(), first);
  // Renamed, it is still the object acted on: the reference holds the object, not the name.
  first->name = "Oldlamp";
  EXPECT_EQ(lamp.get(), first);
  first->name = "Lamp";
  // Another of that name made since does not take over.
  engine::SceneObject* second = w.create("Lamp");
  EXPECT_EQ(lamp.get(), first);

  // Destroyed in the middle of a frame: it is still there for the rest of that frame, and the
  // next look finds the other one.
  auto* actor = w.create("Actor")->add<Actor>();
  engine::SceneObject* seen_after = nullptr;
  actor->next = [&](Actor&) {
    w.destroy(first);
    seen_after = lamp.get();
  };
  frames(1);
  EXPECT_EQ(seen_after, first);
  EXPECT_EQ(lamp.get(), second);

  // Gone with nothing to take its place, then a new one made in a frame: found at once.
  w.destroy(second);
  frames(1);
  EXPECT_EQ(lamp.get(), nullptr);
  EXPECT_EQ(lamp.get(), nullptr);
  engine::SceneObject* third = nullptr;
  actor->next = [&](Actor&) { third = w.create("Lamp"); };
  frames(1);
  EXPECT_EQ(lamp.get(), third);
}

TEST_F(LookupsTest, ASwitchedOffObjectIsLetGoByNameButKeptByAnyName) {
  auto& w = rt_->world;
  engine::SceneObject* a = w.create("Badge");
  engine::KeptRef active = engine::KeptRef::named("Badge");
  engine::KeptRef any = engine::KeptRef::any_named("Badge");
  engine::KeptRef tagged = engine::KeptRef::tagged("Shown");
  EXPECT_EQ(tagged.get(), nullptr);
  a->tag = "Shown";  // a tag set while the game runs is not seen...
  EXPECT_EQ(tagged.get(), nullptr);
  w.create("Other");  // ...until the world changes
  EXPECT_EQ(tagged.get(), a);
  EXPECT_EQ(active.get(), a);
  EXPECT_EQ(any.get(), a);
  a->set_active(false);
  EXPECT_EQ(active.get(), nullptr);
  EXPECT_EQ(tagged.get(), nullptr);
  EXPECT_EQ(any.get(), a);
  engine::SceneObject* b = w.create("Badge");
  EXPECT_EQ(active.get(), b);
  a->set_active(true);
  EXPECT_EQ(active.get(), b);  // kept while it lives and stays on
  EXPECT_EQ(tagged.get(), a);
}

TEST_F(LookupsTest, AKeptObjectOfAnEarlierWorldIsNotTakenForOneOfThisWorld) {
  engine::KeptRef kept = engine::KeptRef::named("Lamp");
  rt_->world.create("Lamp");
  ASSERT_NE(kept.get(), nullptr);
  // A new runtime numbers its objects from 1 again: the same id now names another object.
  rt_.reset();
  rt_ = std::make_unique<engine::Runtime>();
  engine::SceneObject* other = rt_->world.create("Other");
  ASSERT_EQ(kept.get(), nullptr);
  engine::SceneObject* lamp = rt_->world.create("Lamp");
  EXPECT_EQ(kept.get(), lamp);
  EXPECT_NE(kept.get(), other);
}

// A kept name that found nothing looks again only after the world changed; each change that can
// bring an object of that name into sight must count as one, with nothing else changing between.
TEST_F(LookupsTest, AMissingObjectIsLookedForAgainAfterEveryChangeThatCanBringItIntoSight) {
  struct Case {
    const char* what;
    // What stands before the look that finds nothing (or finds the one that then goes); returns
    // the object the change is to bring into sight, when it is there already.
    std::function<engine::SceneObject*(engine::World&)> before;
    // The change; returns the object the kept name should find after it.
    std::function<engine::SceneObject*(engine::World&, engine::SceneObject*)> change;
  };
  const Case cases[] = {
      {"one made", [](engine::World&) { return nullptr; },
       [](engine::World& w, engine::SceneObject*) { return w.create("Lamp"); }},
      {"one switched on",
       [](engine::World& w) {
         engine::SceneObject* o = w.create("Lamp");
         o->set_active(false);
         return o;
       },
       [](engine::World&, engine::SceneObject* o) {
         o->set_active(true);
         return o;
       }},
      {"its parent switched on",
       [](engine::World& w) {
         engine::SceneObject* p = w.create("Parent");
         p->set_active(false);
         return w.create("Lamp", p);
       },
       [](engine::World&, engine::SceneObject* o) {
         o->parent()->set_active(true);
         return o;
       }},
      {"it moved from under a switched-off parent",
       [](engine::World& w) {
         engine::SceneObject* p = w.create("Parent");
         p->set_active(false);
         return w.create("Lamp", p);
       },
       [](engine::World&, engine::SceneObject* o) {
         o->set_parent(nullptr);
         return o;
       }},
  };
  for (const Case& c : cases) {
    rt_->world.clear_all();
    engine::SceneObject* o = c.before(rt_->world);
    engine::KeptRef lamp = engine::KeptRef::named("Lamp");
    ASSERT_EQ(lamp.get(), nullptr) << c.what;
    engine::SceneObject* want = c.change(rt_->world, o);
    EXPECT_EQ(lamp.get(), want) << c.what;
  }
  // The kept one freed, with another of its name there all along.
  rt_->world.clear_all();
  engine::SceneObject* first = rt_->world.create("Lamp");
  engine::SceneObject* second = rt_->world.create("Lamp");
  engine::KeptRef lamp = engine::KeptRef::named("Lamp");
  ASSERT_EQ(lamp.get(), first);
  rt_->world.destroy(first);
  frames(1);
  EXPECT_EQ(lamp.get(), second);
  // The kept one switched off, another of its name switched on.
  second->set_active(false);
  engine::SceneObject* third = rt_->world.create("Lamp");
  third->set_active(false);
  ASSERT_EQ(lamp.get(), nullptr);
  third->set_active(true);
  EXPECT_EQ(lamp.get(), third);
}

// A reference reads an object's place in the table of the living and checks its id: a place taken
// again by a later object (as the freed places are, last freed first) must not answer for the
// object that had it.
TEST_F(LookupsTest, AReferenceToAGoneObjectStaysNullWhenItsPlaceIsTakenAgain) {
  engine::SceneObject* gone = rt_->world.create("Gone");
  const engine::ObjectRef ref(gone);
  const engine::ObjectRef kept(rt_->world.create("Kept"));
  rt_->world.destroy(gone);
  frames(1);
  EXPECT_FALSE(ref);
  engine::SceneObject* next = rt_->world.create("Next");  // into the freed place
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_EQ(engine::ObjectRef(next).get(), next);
  EXPECT_EQ(kept->name, "Kept");
  EXPECT_FALSE(engine::ObjectRef(nullptr));
}
