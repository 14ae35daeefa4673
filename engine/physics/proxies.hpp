// The Bullet objects that stand for the scene (proxies) and the record of which scene object each
// belongs to: a body's compound (its solid colliders and those below it down to the next body),
// a trigger, a piece of fixed scenery. Changes are marked by object id and applied before the next
// step or ray cast, remaking only the proxies involved, so untouched objects keep their contacts
// and Bullet's caches. The track piece list and the rail groups are recomputed whole when anything
// on the rails changes (cheap: no Bullet object). Internal to the physics module: it adds objects
// to the Bullet world it is given and removes them, but never steps it. Proxies of objects about
// to be freed go at once (`leaving`), so the object pointers in a proxy are always alive.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/values.hpp"
#include "engine/physics/rails.hpp"

namespace engine {

class RigidBody;
class SceneObject;
class TrackPiece;
class World;

inline btVector3 bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 gl(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion bt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat gl(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
btTransform pose_of(const SceneObject& o);

struct Proxy {
  enum class Kind { body, trigger, fixed } kind = Kind::fixed;
  std::weak_ptr<RigidBody> body;  // body: its own; trigger: the body it rides on, if any
  // A body proxy's own body, read every step: the proxy goes before its object (`leaving`), and
  // the object holds the body, so it lives as long as the proxy.
  RigidBody* rigid = nullptr;
  SceneObject* object = nullptr;       // whose pose the Bullet object takes
  SceneObject* body_object = nullptr;  // the object of the body it belongs to; null for scenery
  std::uint64_t group = 0;             // rail set: its own cars never touch each other
  int layer = 0;
  bool rail = false, dynamic = false, kinematic = false, no_collide = false;
  bool gone = false;                         // out of the world, dropped at the next tidy-up
  std::vector<std::uint64_t> child_objects;  // compound child index -> the collider's object id
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btCollisionObject> co;
  float applied_mass = -1;
  btTransform written;  // the pose a dynamic body last gave its object
  // Where the object stood when its pose was last put into Bullet (not a dynamic body's): one
  // that has not moved since is not put again.
  bool placed = false;
  Vec3 placed_at{0.0f};
  Quat placed_turn{1, 0, 0, 0};
  Vec3 moving{0.0f};  // its velocity going into the step, before the solver meets contacts
  Vec3 centre{0.0f};  // a body's centre of mass from its object's origin, in the object's axes
};

// The pose of the Bullet object: the object's own, moved to a body's centre of mass.
btTransform body_pose(const Proxy& p);
// The object's pose for a Bullet object at `t`.
void set_object_pose(const Proxy& p, const btTransform& t);

inline Proxy* proxy_of(const btCollisionObject* co) { return static_cast<Proxy*>(co->getUserPointer()); }

class Proxies {
 public:
  explicit Proxies(btDiscreteDynamicsWorld& world) : world_(world) {}
  ~Proxies() { clear(); }
  Proxies(const Proxies&) = delete;
  Proxies& operator=(const Proxies&) = delete;

  // What each step walks: every proxy in the order made, the track pieces, the coupled sets.
  std::vector<std::unique_ptr<Proxy>> proxies;
  std::vector<Proxy*> body_proxies;  // the proxies of bodies among them, in the same order
  std::vector<TrackPiece*> pieces;
  std::vector<RailGroup> groups;

  // A body or collider on the object appeared, went, switched on or off or moved in the hierarchy.
  void mark(std::uint64_t object_id) { marked_.insert(object_id); }
  // A rail vehicle, rail set or track piece did.
  void mark_rails() { rails_marked_ = true; }
  // Everything, as at a scene load.
  void mark_everything() { everything_ = true; }
  // The collision matrix changed between these layers: the proxies on them are remade.
  void mark_layers(int a, int b);
  // These objects are about to be freed: their proxies go now, and what held them is marked.
  void leaving(const std::vector<SceneObject*>& doomed);
  // Applies the marks, and notices layer and kinematic switches (which come unannounced).
  void update(World& scene);
  void clear();
  // The proxy of the body on this object; null when it has none in the world.
  Proxy* body_proxy(std::uint64_t object_id) const {
    auto it = body_.find(object_id);
    return it == body_.end() ? nullptr : it->second;
  }

 private:
  void notice_switches();
  void regroup(World& scene, std::set<std::uint64_t>& objects, std::set<std::uint64_t>& bodies);
  void remove_body(std::uint64_t id);
  void remove_loose(std::uint64_t id);
  void take_out(Proxy& p);
  void tidy();  // drops the proxies taken out, and lists the bodies anew
  void build_body(std::uint64_t id);
  void build_loose(std::uint64_t id);
  Proxy& add_proxy(Proxy::Kind kind, SceneObject* object);
  void put_in(Proxy& p);
  void wake_near(const Proxy& p);
  std::uint64_t group_of(std::uint64_t body_id) const;

  btDiscreteDynamicsWorld& world_;
  std::unordered_map<std::uint64_t, Proxy*> body_;                // body object -> its compound
  std::unordered_map<std::uint64_t, std::vector<Proxy*>> loose_;  // object -> its triggers and scenery
  std::unordered_map<std::uint64_t, std::uint64_t> owner_;        // collider object -> its body's object
  std::unordered_map<std::uint64_t, std::uint64_t> group_;        // rail body object -> its set
  std::unordered_set<std::uint64_t> rail_;                        // objects with a rail vehicle
  std::set<std::uint64_t> marked_;                                // remade with what depends on them
  std::set<std::uint64_t> stale_bodies_, stale_loose_;            // remade alone
  bool rails_marked_ = false;
  bool everything_ = true;
};

}  // namespace engine
