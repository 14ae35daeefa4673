/*
 * Records a run of a scene as a JSON document and plays such a document back. For a recording, the
 * starting state is captured as the scene starts, the input model adds frames to a tape, and
 * finish joins the two with the game's own part. For playback, read_replay checks a file into a
 * Replay, play stores it, and the next scene start restores the state and hands the tape to the
 * input model. world_state_hash condenses the simulated state into a text that two runs can
 * compare. The input model works on tapes owned by Replays, whose destructor detaches them.
 */
#include "engine/app/replay.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/class_registry.hpp"
#include "engine/core/flags.hpp"
#include "engine/core/fnv.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/whole_file.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/input.hpp"
#include "engine/store/store_module.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The static inside the function is built on first use, so a caller may set it at any point of
// start-up. Until record_runs_of sets it the function is empty, and scene_starting tests for that
// before calling.
std::function<bool(const std::string&)>& run_scenes() {
  static std::function<bool(const std::string&)> is_run;
  return is_run;
}

std::function<std::string(const nlohmann::json&)>& game_check() {
  static std::function<std::string(const nlohmann::json&)> check;
  return check;
}

// The Replays made last. Each one remembers the one before it in previous_, so they form a stack
// and should be destroyed in reverse order of creation.
Replays* g_current = nullptr;

// The replay file's own version: a file of another form is refused rather than misread.
constexpr int kFormat = 1;

// Feeds floats to the hash by value; equal numbers must give equal bytes, which holds for ordinary
// floats except zero, whose two signs have different bit patterns.
void hash_floats(Fnv& f, const float* v, int n) {
  for (int i = 0; i < n; ++i) {
    float x = v[i];
    if (x == 0) x = 0;  // -0 and 0 are the same place
    f.value(x);
  }
}

// Used both for the recorded start and for the state hash. Flags of type "instance" are left out;
// flag_value_problem refuses them on reading too. The JSON object sorts its keys, so the order in
// which flags were registered does not show in the dumped text.
nlohmann::json flag_values() {
  nlohmann::json out = nlohmann::json::object();
  for (const FlagInfo& f : flags().all())
    if (f.type != "instance") out[f.name] = f.get();
  return out;
}

nlohmann::json clock_json(const Clock::State& c) {
  return {{"time_scale", c.time_scale},
          {"game_time", c.game_time},
          {"scene_time", c.scene_time},
          {"real_time", c.real_time},
          {"physics_accumulator", c.physics_accumulator},
          {"frame_count", c.frame_count}};
}

// Writes each entry as a pair, such as ["best", 12] or ["name", "x"]. There is no type mark:
// read_store tells a text from a number by the JSON type of the second item.
nlohmann::json store_json(const std::vector<StoredValue>& values) {
  nlohmann::json out = nlohmann::json::array();
  for (const StoredValue& v : values)
    out.push_back(v.is_text ? nlohmann::json{v.key, v.text_value} : nlohmann::json{v.key, v.int_value});
  return out;
}

// Reads one part of the document; a fault names the part.
struct Reader {
  // The first fault sticks: once `ok` is false, later calls return null and leave the error text
  // alone. read_document can therefore ask for every part in a row and test `ok` once, before it
  // follows any of the pointers.
  const nlohmann::json& doc;
  std::string& error;
  bool ok = true;
  const nlohmann::json* part(const char* name, nlohmann::json::value_t type) {
    if (!ok) return nullptr;
    auto it = doc.find(name);
    if (it == doc.end() || it->type() != type) {
      const char* want = type == nlohmann::json::value_t::object   ? "an object"
                         : type == nlohmann::json::value_t::array  ? "a list"
                         : type == nlohmann::json::value_t::string ? "a text"
                                                                   : "a number";
      error = std::string("\"") + name + "\" must be " + want;
      ok = false;
      return nullptr;
    }
    return &*it;
  }
};

// A number of the clock from `least` to `most`.
bool clock_number(const nlohmann::json& j, const char* name, double least, double most, double& out,
                  std::string& error) {
  // The order of tests matters: `contains` comes first because indexing a const JSON object with a
  // missing key is undefined, and the type test comes before get, which throws on a text.
  if (!j.contains(name) || !j[name].is_number() || !(j[name].get<double>() >= least && j[name].get<double>() <= most)) {
    std::ostringstream range;
    range << least << " to " << most;
    error = std::string("\"clock\": \"") + name + "\" must be a number from " + range.str();
    return false;
  }
  out = j[name].get<double>();
  return true;
}

// Time scale and frame count go through local doubles because clock_number writes doubles and the
// clock's fields have other types. On failure `c` may be partly filled; read_document then drops
// the whole Replay.
bool read_clock(const nlohmann::json& j, Clock::State& c, std::string& error) {
  double scale = 0, frames = 0;
  // A run starts between frames, and a frame ends with less than a fixed step of physics left
  // over (give or take the step's rounding).
  if (!clock_number(j, "time_scale", 0, Clock::kMaxTimeScale, scale, error) ||
      !clock_number(j, "game_time", 0, Replays::kMaxProgramSeconds * Clock::kMaxTimeScale, c.game_time, error) ||
      !clock_number(j, "scene_time", 0, Replays::kMaxStartSceneSeconds, c.scene_time, error) ||
      !clock_number(j, "real_time", 0, Replays::kMaxProgramSeconds, c.real_time, error) ||
      !clock_number(j, "physics_accumulator", -Clock::kFixedStep, Clock::kFixedStep, c.physics_accumulator, error) ||
      !clock_number(j, "frame_count", 0, Replays::kMaxProgramFrames, frames, error))
    return false;
  // The range check alone would let 12.5 or 12.0 through. JSON keeps those as floating numbers, so
  // this test refuses both and the exact integer can be read below.
  if (!j["frame_count"].is_number_unsigned()) {
    error = "\"clock\": \"frame_count\" must be a whole number, 0 or more";
    return false;
  }
  c.time_scale = static_cast<float>(scale);
  c.frame_count = j["frame_count"].get<std::uint64_t>();
  return true;
}

// The store of a real game: keys and texts that a script or the game writes, far from these.
constexpr std::size_t kMaxStoreEntries = 100000, kMaxStoreKey = 4096, kMaxStoreText = 1 << 20;

// Appends the checked pairs to `out` and stops at the first bad one. Items are counted from 1 in
// the error text, so index 0 is reported as "item 1".
bool read_store(const nlohmann::json& j, std::vector<StoredValue>& out, std::string& error) {
  if (j.size() > kMaxStoreEntries) {
    error = "\"store\": more than " + std::to_string(kMaxStoreEntries) + " values";
    return false;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& e = j[i];
    const std::string where = "\"store\", item " + std::to_string(i + 1);
    if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !(e[1].is_string() || e[1].is_number_integer())) {
      error = where + ": not [key, text or whole number]";
      return false;
    }
    // The texts are measured by reference, so an oversized one is refused before it is copied. The
    // type test above must come first, since get_ref throws on a value of another type.
    if (e[0].get_ref<const std::string&>().size() > kMaxStoreKey ||
        (e[1].is_string() && e[1].get_ref<const std::string&>().size() > kMaxStoreText)) {
      error = where + ": longer than a key (" + std::to_string(kMaxStoreKey) + " bytes) or a text (" +
              std::to_string(kMaxStoreText) + " bytes) of the store";
      return false;
    }
    StoredValue v{e[0].get<std::string>(), e[1].is_string(), 0, {}};
    if (v.is_text)
      v.text_value = e[1].get<std::string>();
    else if (e[1].get<std::int64_t>() < INT32_MIN || e[1].get<std::int64_t>() > INT32_MAX) {
      error = where + ": the number does not fit the store";
      return false;
    } else
      v.int_value = e[1].get<int>();
    out.push_back(std::move(v));
  }
  return true;
}

// Whether `value` is one the flag can take, as its setter would see it (the setter writes, so it
// cannot be asked before the run starts).
std::string flag_value_problem(const FlagInfo& f, const nlohmann::json& value) {
  // An empty result means the value fits. Each branch answers for one flag type, and a type not
  // named here falls through to the refusal at the end.
  constexpr std::size_t kMaxText = 1 << 16;
  if (f.type == "bool") return value.is_boolean() ? "" : "must be true or false";
  if (f.type == "int") {
    // A number written as 3.0 counts as whole because floor leaves it unchanged, while 3.5 does
    // not.
    const bool whole =
        value.is_number_integer() || (value.is_number() && std::floor(value.get<double>()) == value.get<double>());
    return whole && std::fabs(value.get<double>()) <= 2147483647.0 ? "" : "must be a whole number that fits the flag";
  }
  if (f.type == "float") {
    float number = 0;
    return field_json::read(value, number, nullptr).empty() ? "" : "must be a number that fits the flag";
  }
  if (f.type == "text")
    return value.is_null() || (value.is_string() && value.get_ref<const std::string&>().size() <= kMaxText)
               ? ""
               : "must be a text (at most " + std::to_string(kMaxText) + " bytes) or null";
  return "is a published instance, which a replay does not set";
}

// Splits the recorded flags in two. A name this game lacks is only noted in foreign_flags, so a
// replay from another build can still be played; a known flag with an unfit value refuses the
// whole replay.
bool read_flags(const nlohmann::json& j, Replay& r, std::string& error) {
  r.flags = nlohmann::json::object();
  for (const auto& [name, value] : j.items()) {
    const FlagInfo* f = flags().find(name);
    if (!f) {
      r.foreign_flags.push_back(name);
      continue;
    }
    if (std::string why = flag_value_problem(*f, value); !why.empty()) {
      error = "\"flags\": \"" + printable(name) + "\" " + why;
      return false;
    }
    r.flags[name] = value;
  }
  return true;
}

// A text of the header: at most `most` bytes, and not empty.
bool header_text(const nlohmann::json& j, const char* name, std::size_t most, std::string& out, std::string& error) {
  if (!j.is_string() || j.get_ref<const std::string&>().empty() || j.get_ref<const std::string&>().size() > most) {
    error = std::string("\"") + name + "\" must be a text of 1 to " + std::to_string(most) + " bytes";
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// Declared ahead because read_replay calls it and is defined first.
std::optional<Replay> read_document(const nlohmann::json& doc, std::string& why);

}  // namespace

// Sets the test that decides by scene name whether a scene start begins a recording. A later call
// replaces the earlier test; with none set, nothing is recorded.
void record_runs_of(std::function<bool(const std::string& scene)> is_run) { run_scenes() = std::move(is_run); }

// Sets the game's own check of the "game" part. It returns an empty text when the part is good and
// otherwise the reason, which read_document puts into its error.
void check_game_parts_with(std::function<std::string(const nlohmann::json& game)> check) {
  game_check() = std::move(check);
}

// Hashes, in the world's own order, the name and pose of objects with a rigid body or rail
// vehicle, then the flags and the scene time. The floats go in bit for bit, with no tolerance, so
// the smallest drift changes the result; so does a different order of objects.
std::string world_state_hash() {
  Fnv f;
  const Runtime& rt = Runtime::current();
  for (SceneObject* o : rt.world.objects()) {
    const auto* body = o->get<RigidBody>();
    const auto* vehicle = o->get<RailVehicle>();
    if (!body && !vehicle) continue;
    f.text(o->name);
    const Vec3 p = o->position();
    const Quat q = o->rotation();
    const float pose[7] = {p.x, p.y, p.z, q.w, q.x, q.y, q.z};
    hash_floats(f, pose, 7);
    if (body) {
      const Vec3 v = body->velocity(), w = body->angular_velocity();
      const float motion[6] = {v.x, v.y, v.z, w.x, w.y, w.z};
      hash_floats(f, motion, 6);
    }
    if (vehicle) {
      f.value(vehicle->s);
      // Only whether a piece is still there goes into the hash. Its address may differ from one
      // run of the program to the next and would make equal states look different.
      f.value(vehicle->piece.lock().get() != nullptr);
    }
  }
  f.text(flag_values().dump());
  f.value(rt.clock.scene_time());
  return f.hex();
}

// Adds the file's name to whatever went wrong, so the checks in read_document give only the
// reason. `error` is written on failure and the result is then empty.
std::optional<Replay> read_replay(const fs::path& file, std::string& error) {
  auto fail = [&](const std::string& why) {
    error = file.string() + ": " + why;
    return std::nullopt;
  };
  // Whatever the checks below miss must still be a refusal, never the end of the game.
  try {
    std::error_code ec;
    // On Linux a folder can be opened as a file stream and fails only when read, so it is tested
    // first and gets a message of its own.
    if (fs::is_directory(file, ec)) return fail("is a folder, not a replay");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) return fail("cannot be read");
    nlohmann::json doc;
    if (auto e = parse_json_text(text.str(), doc, 16)) return fail(e->place() + ": " + e->message);
    std::string why;
    std::optional<Replay> r = read_document(doc, why);
    if (!r) return fail(why);
    return r;
  } catch (const std::exception& e) {
    return fail(std::string("cannot be read as a replay (") + e.what() + ")");
  }
}

namespace {

// Checks from the outside in: the form number, then the presence and type of the parts, then their
// contents. Nothing of the running game is changed, so a refused file leaves the game as it was.
std::optional<Replay> read_document(const nlohmann::json& doc, std::string& why) {
  auto fail = [&](const std::string& what) {
    why = what;
    return std::nullopt;
  };
  if (!doc.is_object() || !doc.contains("stopline_replay")) return fail("not a replay (it has no \"stopline_replay\")");
  // Comes before the other checks so that a file of another form is reported as such, not as one
  // with missing parts.
  if (const nlohmann::json& form = doc["stopline_replay"]; form != kFormat)
    return fail("a replay of another form (" + (form.is_number() ? form.dump() : std::string("not a number")) +
                "; this game reads " + std::to_string(kFormat) + ")");
  Replay r;
  Reader read{doc, why};
  const auto* content = read.part("content", nlohmann::json::value_t::string);
  const auto* scene = read.part("scene", nlohmann::json::value_t::string);
  const auto* screen = read.part("screen", nlohmann::json::value_t::array);
  const auto* clock = read.part("clock", nlohmann::json::value_t::object);
  const auto* flag_part = read.part("flags", nlohmann::json::value_t::object);
  const auto* store = read.part("store", nlohmann::json::value_t::array);
  const auto* input = read.part("input", nlohmann::json::value_t::object);
  const auto* tape = read.part("tape", nlohmann::json::value_t::object);
  const auto* game = read.part("game", nlohmann::json::value_t::object);
  if (!read.ok) return std::nullopt;
  if (!header_text(*content, "content", 64, r.content, why) || !header_text(*scene, "scene", 256, r.scene, why))
    return std::nullopt;
  // The seed is not fetched through Reader because it needs a range as well as a type. JSON keeps
  // -1 as a signed number and 7.0 as a floating one, so both fail the unsigned test.
  if (!doc.contains("seed") || !doc["seed"].is_number_unsigned() || doc["seed"].get<std::uint64_t>() > UINT32_MAX)
    return fail("\"seed\" must be a whole number from 0 to 4294967295");
  if (screen->size() != 2 || !(*screen)[0].is_number_integer() || !(*screen)[1].is_number_integer() ||
      (*screen)[0].get<std::int64_t>() < 1 || (*screen)[1].get<std::int64_t>() < 1 ||
      (*screen)[0].get<std::int64_t>() > kMaxScreenSide || (*screen)[1].get<std::int64_t>() > kMaxScreenSide)
    return fail("\"screen\" must be [width, height], 1 to " + std::to_string(kMaxScreenSide) + " pixels each");
  r.seed = doc["seed"].get<std::uint32_t>();
  r.screen_width = (*screen)[0].get<int>();
  r.screen_height = (*screen)[1].get<int>();
  if (!read_clock(*clock, r.clock, why) || !read_flags(*flag_part, r, why) || !read_store(*store, r.store, why))
    return std::nullopt;
  {
    // The input's state is the input model's to read: a model of its own takes it, and is dropped.
    Input scratch;
    if (std::string e; !scratch.restore(*input, e)) return fail("\"input\": " + e);
  }
  // These are the limits at which begin_frame gives up a recording. Change one side only and a run
  // could be kept that cannot be read back.
  auto t = tape_from_json(*tape, TapeBounds{Replays::kMaxFrames, Replays::kMaxRunSeconds, Replays::kMaxEvents}, why);
  if (!t) return fail("\"tape\": " + why);
  r.tape = std::move(*t);
  // Without a registered check the game's part need only be an object.
  if (const auto& check = game_check())
    if (std::string e = check(*game); !e.empty()) return fail("\"game\": " + e);
  // Kept as raw JSON, because the input model reads it again in start_playing, that time into the
  // live model.
  r.input = *input;
  r.game = *game;
  return r;
}

}  // namespace

bool write_replay(const fs::path& file, const nlohmann::json& document, std::string& error) {
  return write_whole(file, file.string() + ".part", document.dump(), error);
}

Replays* Replays::current() { return g_current; }

Replays::Replays(Runtime& runtime) : runtime_(runtime), previous_(g_current) { g_current = this; }

Replays::~Replays() {
  // The input model may still point at tape_ or at the tape in played_, which are destroyed with
  // this object, so both are detached first.
  if (Input* in = Input::current()) {
    in->record_into(nullptr);
    in->play(nullptr);
  }
  if (g_current == this) g_current = previous_;
}

void Replays::fault(std::string line) {
  ++faults_;
  lines_.push_back(std::move(line));
}

// Marks the outcome as told either way, but only a result that differs from the recording adds to
// the fault count.
void Replays::outcome(std::string line, bool as_recorded) {
  outcome_told_ = true;
  if (as_recorded)
    say(std::move(line));
  else
    fault(std::move(line));
}

void Replays::begin_frame() {
  // The input model has put this frame on the tape.
  if (!recording_ || tape_.empty()) return;
  // Past what a replay may hold, a kept run could not be played again.
  tape_seconds_ += tape_.back().real_dt;
  // Adds only the newest frame, so this must run once per frame after the input model; a second
  // call in the same frame would count its time and events twice.
  tape_events_ += tape_.back().events.size();
  const std::string over = tape_.size() > kMaxFrames        ? std::to_string(kMaxFrames) + " frames"
                           : tape_seconds_ > kMaxRunSeconds ? std::string("an hour")
                           : tape_events_ > kMaxEvents      ? std::to_string(kMaxEvents) + " input events"
                                                            : std::string();
  if (over.empty()) return;
  // The input model is detached before the tape is cleared, so it does not go on writing to it.
  // With recording_ false, a later finish returns nothing.
  recording_ = false;
  if (Input* in = Input::current()) in->record_into(nullptr);
  tape_.clear();
  warn("this run has gone on for over " + over + "; it is not recorded");
}

void Replays::scene_starting() {
  // With a replay loaded, only the first scene start restores the recorded state. Later starts
  // return here as well, so a run being replayed is never recorded again.
  if (played_) {
    // What the replay holds was checked as it was read; still, nothing it holds may end the game.
    if (!started_playing_) try {
        start_playing();
      } catch (const std::exception& e) {
        fault(std::string("replay: the run could not start from its recorded state (") + e.what() + ")");
      }
    return;
  }
  // A run left before its outcome (the pause menu's restart, the way back to the menu) is not kept.
  if (recording_) {
    // The abandoned tape keeps its frames for now; start_recording clears it before the next run.
    recording_ = false;
    if (Input* in = Input::current()) in->record_into(nullptr);
  }
  const auto& is_run = run_scenes();
  if (is_run && is_run(runtime_.scene_name())) start_recording();
}

void Replays::start_recording() {
  Input* in = Input::current();
  if (!in) return;
  // Each run gets a seed of its own, drawn from the game's random numbers, so scripted games still
  // repeat exactly while every run differs.
  const auto seed = static_cast<std::uint32_t>(random().range(1, 2147483647));
  // Seeding comes right after the draw and before the run uses any random numbers. start_playing
  // seeds with the same value, so both runs begin at the same point of the sequence.
  random().seed(seed);
  // Captured now because flags, store and clock change during the run; finish only adds the tape
  // and the game's part.
  start_ = {{"stopline_replay", kFormat},
            {"content", content_version(runtime_.options().content_root)},
            {"scene", runtime_.scene_name()},
            {"seed", seed},
            {"screen", {runtime_.screen_width(), runtime_.screen_height()}},
            {"clock", clock_json(runtime_.clock.state())},
            {"flags", flag_values()},
            {"store", store_json(store().entries())},
            {"input", in->state()}};
  tape_.clear();
  tape_seconds_ = 0;
  tape_events_ = 0;
  in->record_into(&tape_);
  recording_ = true;
}

// Ends the recording and hands over the document. It is empty when no recording is going on: the
// scene was not a run, the run grew past a limit, or finish was already called.
std::optional<nlohmann::json> Replays::finish(nlohmann::json game) {
  if (!recording_) return std::nullopt;
  recording_ = false;
  if (Input* in = Input::current()) in->record_into(nullptr);
  nlohmann::json doc = start_;
  doc["tape"] = tape_to_json(tape_);
  doc["game"] = std::move(game);
  tape_.clear();
  return doc;
}

// Only stores the replay; the state is restored at the next scene_starting, so call this before
// that scene starts.
void Replays::play(Replay replay) {
  played_ = std::move(replay);
  started_playing_ = false;
}

void Replays::start_playing() {
  // Set before anything that can throw, so a failed start is not tried again at the next scene.
  started_playing_ = true;
  const Replay& r = *played_;
  // Tested before any state is touched: on the wrong scene the fault is counted and clock, flags,
  // store and input stay as they are.
  if (runtime_.scene_name() != r.scene) {
    fault("the replay starts in \"" + printable(r.scene) + "\", but the scene that started is \"" +
          runtime_.scene_name() + "\"");
    return;
  }
  runtime_.clock.restore(r.clock);
  random().seed(r.seed);
  // Flags of another build of the game: said once, however many.
  if (!r.foreign_flags.empty()) {
    std::string names;
    // Names at most three flags and counts the rest: with five, the text lists three and ends in
    // "and 2 more".
    for (std::size_t i = 0; i < r.foreign_flags.size() && i < 3; ++i)
      names += (i ? ", \"" : "\"") + printable(r.foreign_flags[i]) + "\"";
    if (r.foreign_flags.size() > 3) names += " and " + std::to_string(r.foreign_flags.size() - 3) + " more";
    warn("replay: flags it recorded are not in this game (" + names + "); left alone");
  }
  for (const auto& [name, value] : r.flags.items()) {
    const FlagInfo* f = flags().find(name);
    if (!f || !f->set) continue;  // read_replay kept only this game's flags
    // A setter that refuses its value gives only a warning, and the remaining flags are still set.
    if (std::string e = f->set(value); !e.empty()) warn("replay: the flag \"" + name + "\": " + e);
  }
  store().write_many(r.store);
  runtime_.set_screen_size(r.screen_width, r.screen_height);
  if (Input* in = Input::current()) {
    std::string error;
    if (!in->restore(r.input, error)) fault("replay: " + error);
    // The input model gets a pointer into played_, not a copy made here, so played_ must stay in
    // place while the tape plays. This is reached even when restore failed; the fault is then
    // already counted.
    in->play(&played_->tape);
  }
}

}  // namespace engine
