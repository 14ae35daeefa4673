// The one owner of the game's time scale during a level run. Whoever wants the game slowed or
// stopped asks here with a reason, and lets go here; this alone sets the engine's time scale, by
// this rule:
//   1. once the run is over (the failure routine's half second has passed), the game runs at 1,
//      whatever else was asked: the fail screen and what follows never crawl;
//   2. else the open pause menu stops it (0);
//   3. else the crash slow motion holds it at 0.3;
//   4. else the tutorial hint on the screen that asked last holds it (0.1, 0.05 or 0): two hints
//      up at once (a script's doing, or a second volume while the first hint creeps) show the
//      newer one's pace, and the older one's again once the newer has gone;
//   5. else it runs at 1.
// A hint's slow-down is tied to the hint: when the hint goes (touched, or its control used) its
// hold goes with it, and with it the holds of older hints still up (the player answered, so the
// game goes on); a slow-down asked for a hint that has already gone is refused, so a hint that
// is gone can never leave the game slowed.
// Begun afresh (everything let go, the time scale at 1) at every scene start.
// Owns the holds and the engine's time scale; knows no object, no hint picture and no screen.
#pragma once
#include <string>
#include <vector>

enum class Hold { Paused, CrashSlowMotion, Hint, LevelOver };

class Gamespeed {
 public:
  static constexpr float kCrashSlowMotion = 0.3f;

  // Everything let go and the time scale set to 1.
  void begin();

  // The hint of that name is on the screen; it may be the object of a slow-down from now on.
  void hint_shown(const std::string& hint);
  // Slows the game to `scale` for that hint; refused (false) once the hint has gone.
  bool slow_for_hint(const std::string& hint, float scale);
  // The hint is gone: every hint's hold is let go, and this one asks for none again in this run.
  void hint_gone(const std::string& hint);
  bool hint_is_up(const std::string& hint) const;
  // The hint is up and holds the game.
  bool hint_slows(const std::string& hint) const;

  void pause(bool paused);
  void crash_slow_motion(bool on);
  void level_over();

  bool holds(Hold h) const;
  // The time scale the rule gives now.
  float scale() const;

 private:
  struct HintHold {
    std::string hint;
    bool slowed = false;
    float scale = 1;
  };
  void apply() const;
  std::vector<HintHold> hints_;
  std::vector<std::string> gone_;
  bool paused_ = false, slow_motion_ = false, over_ = false;
};
