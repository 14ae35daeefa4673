// The input model: touches with id, phase and pixel position (origin bottom left), the primary
// pointer (the mouse's left button or the first touch), keys, game controllers (named axes and
// buttons, any number of controllers coming and going), and the named axes "Horizontal",
// "Vertical" and the button "Jump". It is fed between frames (by the window from SDL events, or
// by the script runner headless) and turns what was fed into this frame's state in begin_frame,
// step 1 of the frame. Free of SDL: it never polls a device itself. With multi-touch off only the
// first finger down is listed. Viewport points come through the main camera's viewport rectangle
// (the whole screen until a camera sets it). What the keys and controllers mean to a game is the
// game's business; only "Horizontal", "Vertical" and "Jump" are named here.
//
// The named axes: keys move an axis towards its end and back to 0 at kAxisRate per second of
// game time (reversing starts again from 0), so how fast a held key steers never depends on the
// frame rate, and a time scale of 0 holds the axes where they are. The left stick passes through
// beyond a small dead zone (scaled so that it still reaches 1), added to the keys' part.
//
// Tapes (input_tape.hpp): while recording, each frame's real time, everything fed before it, a
// change of the screen's size and a swallowing of its presses go onto the tape. While playing,
// what the devices feed is dropped and each frame is fed the tape's next frame instead, so a run
// started from the same state (state() and restore()) sees exactly the same input.
#pragma once
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/module.hpp"
#include "engine/core/values.hpp"
#include "engine/screen/input_tape.hpp"
#include "engine/screen/rect.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0.0f};  // pixels, origin bottom left
  Vec2 delta{0.0f};     // since the last frame
};

class Input : public Module {
 public:
  static Input* current();
  Input();
  ~Input() override;

  // Feeding, for the next frame. A finger that gets no new phase in a frame is stationary; a
  // finger that ended or was cancelled is gone the frame after.
  void feed_touch(int id, TouchPhase phase, Vec2 position);
  void feed_pointer_down(Vec2 position);
  void feed_pointer_move(Vec2 position);
  void feed_pointer_up();
  // Keys by name: "a".."z", "0".."9", "space", "pageup", "pagedown", "left", "right", "up",
  // "down", "escape", "return", "f11".
  void feed_key(const std::string& key, bool down);
  static bool is_key_name(const std::string& key);
  // Game controllers, each by the number the window gives it while it is plugged in. Axes by name
  // ("leftx", "lefty", "rightx", "righty": -1 to 1, right and up positive; "lefttrigger",
  // "righttrigger": 0 to 1), buttons by name ("a", "b", "x", "y", "back", "start",
  // "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright" ...). A controller
  // that goes lets go of all it held.
  void feed_pad_connected(int pad, bool connected);
  void feed_pad_axis(int pad, const std::string& axis, float value);
  void feed_pad_button(int pad, const std::string& button, bool down);
  // The mouse's left button also appears as touch 0, so every control works with a mouse.
  void set_mouse_is_touch(bool on) { mouse_is_touch_ = on; }

  // Reading, this frame.
  const std::vector<Touch>& touches() const { return listed_; }
  void set_multi_touch(bool on);
  // Pixels (origin bottom left) to viewport units of the main camera: 0 to 1 across its viewport.
  Vec2 to_viewport(Vec2 pixel) const;
  // The other way: viewport units of the main camera to pixels.
  Vec2 to_pixels(Vec2 viewport) const;
  // The main camera's viewport as fractions of the screen (x, y, width, height); set by the camera.
  void set_camera_viewport(Rect fraction) { camera_viewport_ = fraction; }
  bool pointer_went_down() const { return pointer_down_now_; }
  bool pointer_went_up() const { return pointer_up_now_; }
  bool pointer_held() const { return pointer_held_; }
  Vec2 pointer_position() const { return pointer_pos_; }
  bool key_held(const std::string& key) const { return keys_held_.count(key) > 0; }
  bool key_went_down(const std::string& key) const { return keys_down_now_.count(key) > 0; }
  // "Horizontal" (left/right, a/d, the left stick across) and "Vertical" (up/down, w/s, the
  // left stick up and down), -1 .. 1; an unknown name is warned of once and reads 0.
  static constexpr float kAxisRate = 3;
  static constexpr float kStickDeadZone = 0.15f;
  float axis(const std::string& name) const;
  // "Jump": space or a controller's A button; an unknown name is warned of once and is never held.
  bool button_held(const std::string& name) const;
  bool button_went_down(const std::string& name) const;
  // Controllers plugged in, and what they do this frame: an axis is the strongest of all
  // controllers' (0 when none has it), a button is held or went down on any of them.
  int pad_count() const { return static_cast<int>(pads_.size()); }
  float pad_axis(const std::string& axis) const;
  bool pad_button_held(const std::string& button) const;
  bool pad_button_went_down(const std::string& button) const { return pad_down_now_.count(button) > 0; }
  bool any_key_went_down() const { return !keys_down_now_.empty(); }
  bool any_pad_button_went_down() const { return !pad_down_now_.empty(); }

  // Something over the game (an ad's card) takes this frame's presses: nothing goes down for the
  // game, and a finger that came down now stays unlisted until it is lifted. Held keys, buttons
  // and fingers from before stay as they are.
  void swallow_presses();

  // Recording from the next frame on (nullptr stops); the tape must outlive the recording.
  void record_into(InputTape* tape);
  // Playing from the next frame on (nullptr stops); past the tape's end nothing more is fed.
  void play(const InputTape* tape);
  bool playing() const { return playing_ != nullptr; }
  std::size_t frames_played() const { return play_cursor_; }
  // The model's state between frames: fingers, pointer, keys, controllers, the axes' ramps and
  // what waits for the next frame. restore() takes what state() gave, or says what is wrong.
  nlohmann::json state() const;
  bool restore(const nlohmann::json& j, std::string& error);

  void begin_frame() override;

 private:
  struct Fed {
    int id;
    TouchPhase phase;
    Vec2 position;
  };
  // Touch events waiting for a frame, each finger's in the order they came, numbered in the
  // order of all (a frame's touches from the mouse come before everything that waits). A frame
  // takes each finger's events up to the first that must wait, so it costs what it takes, however
  // many wait behind.
  struct WaitingTouch {
    long long order;
    Fed fed;
  };
  std::map<int, std::deque<WaitingTouch>> fed_touches_;
  long long next_touch_order_ = 0, front_touch_order_ = 0;
  std::vector<std::pair<std::string, bool>> fed_keys_;
  // Pointer events in the order they came. A frame takes at most one press or release; what
  // follows it waits for the next frame, so a click that comes within one frame is still seen
  // going down and then up.
  struct PointerEvent {
    enum class Kind { Down, Move, Up } kind;
    Vec2 position;
  };
  std::deque<PointerEvent> fed_pointer_;
  void take_pointer_events(std::vector<Fed>& mouse_touches);
  void take_touch_events(const std::vector<Fed>& mouse_touches);

  void list_touches();
  std::vector<Touch> touches_, listed_;
  std::set<int> swallowed_;  // fingers that came down under a card
  Rect camera_viewport_{0, 0, 1, 1};
  bool multi_touch_ = false;
  bool mouse_is_touch_ = true;
  bool pointer_held_ = false, pointer_down_now_ = false, pointer_up_now_ = false;
  Vec2 pointer_pos_{0.0f};
  std::set<std::string> keys_held_, keys_down_now_;
  // The keys' part of "Horizontal" and "Vertical", ramped each frame.
  float key_horizontal_ = 0, key_vertical_ = 0;
  void ramp_axes(float dt);

  struct PadEvent {
    enum class Kind { Connected, Disconnected, Axis, Down, Up } kind;
    int pad;
    std::string name;
    float value;
  };
  struct Pad {
    std::map<std::string, float> axes;
    std::set<std::string> held;
  };
  std::vector<PadEvent> fed_pads_;
  std::map<int, Pad> pads_;
  std::set<std::string> pad_down_now_;
  void take_pad_events();

  void from_device(const TapeEvent& e);
  // Every feed, from a device or a tape, comes through here.
  void accept(const TapeEvent& e);
  std::vector<TapeEvent> waiting() const;  // what was fed and waits for the next frame
  InputTape* recording_ = nullptr;
  std::vector<TapeEvent> recorded_since_frame_;
  int recorded_w_ = 0, recorded_h_ = 0;
  const InputTape* playing_ = nullptr;
  std::size_t play_cursor_ = 0;
  void record_frame();
  bool play_frame();  // true when the frame played had its presses swallowed
  Input* previous_ = nullptr;
};

}  // namespace engine
