/*
 * Turns the way a run failed into a sentence for the player and breaks it into lines that fit. The
 * cause in a FailReason decides which of its other fields matter: stop_overrun fills those that
 * its two causes need, and fail_reason_text reads them back by cause. Speeds travel in metres per
 * second and become km/h only as the text is made. wrap_text knows nothing of causes and works on
 * any text.
 */
#include "game/levelflow/fail_reason.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/assets/font.hpp"

namespace {
constexpr float kKmh = 3.6f;

long kmh(float metres_per_second) { return std::lround(metres_per_second * kKmh); }

std::string format(const char* pattern, auto... args) {
  char buf[320];
  // snprintf cuts a text longer than 319 characters instead of writing past the buffer, so a
  // longer message needs a larger one.
  std::snprintf(buf, sizeof buf, pattern, args...);
  return buf;
}

// Two speeds set side by side: whole km/h, unless that would show the same figure for both.
std::pair<std::string, std::string> two_speeds(float a, float b) {
  // Compares the rounded figures, not the raw speeds. 10 and 10.1 m/s would both read 36 km/h,
  // which explains nothing to the player, so they are shown as 36.0 and 36.4 km/h.
  if (kmh(a) != kmh(b)) return {format("%ld km/h", kmh(a)), format("%ld km/h", kmh(b))};
  return {format("%.1f km/h", a * kKmh), format("%.1f km/h", b * kKmh)};
}
}  // namespace

FailReason stop_overrun(int stop, bool held, float entry_speed, float end_speed, float most) {
  FailReason r;
  r.stop = stop;
  // When held is false the text quotes the speed at the end; otherwise it sets the entry speed
  // against the most the stop takes.
  if (!held) {
    r.cause = FailCause::Overrun;
    r.speed = end_speed;
    return r;
  }
  // A positive most is used as given. Without one it is estimated: the same braking over the same
  // distance takes off the same difference of squares, so entering at 20 m/s and ending at 12
  // gives sqrt(400 - 144) = 16 m/s. A train that ended faster than it came in gives 0, not the
  // root of a negative number.
  r.cause = FailCause::Toofast;
  r.speed = entry_speed;
  // Measured, the slide misleads when the train ends against the border: stopped there, it reads
  // as a stop that takes the whole entry speed.
  r.most = most > 0 ? most : std::sqrt(std::max(0.0f, entry_speed * entry_speed - end_speed * end_speed));
  return r;
}

std::string fail_reason_text(const FailReason& r) {
  switch (r.cause) {
    case FailCause::None: return "";
    case FailCause::Toofast: {
      auto [came, most] = two_speeds(r.speed, r.most);
      return "TOO FAST INTO THE STATION: " + came + ", the most it takes is " + most + ". Brake earlier.";
    }
    case FailCause::Overrun:
      return format(
          "OVERRAN THE STOP: the train ran past the end of stop %d at %ld km/h. Stop with its front before the "
          "yellow board.",
          r.stop, kmh(r.speed));
    case FailCause::Stopnotcounted:
      return format(
          "THE STOP DID NOT COUNT: the train was not standing in stop %d when it was checked. Stop with its front "
          "before the yellow board, and wait.",
          r.stop);
    case FailCause::Obstacle:
      return format("HIT AN OBSTACLE at %ld km/h. Watch the line ahead, and brake in time for anything on it.",
                    kmh(r.speed));
    case FailCause::Train:
      return format(
          "HIT ANOTHER TRAIN at %ld km/h. With a train on the line ahead, take the other track at the junction or "
          "stop in time.",
          kmh(r.speed));
    case FailCause::Bufferstop:
      return format("HIT THE BUFFER STOP at %ld km/h: the line ends there. Brake in time for the end of the line.",
                    kmh(r.speed));
    case FailCause::Blockedtrack:
      // The pattern ends in a space because a second sentence is joined on. That sentence names
      // the control in side, or only the moment to act when side is empty.
      return format("TOOK THE BLOCKED TRACK at %ld km/h: the points were left set straight on, into a closed spur. ",
                    kmh(r.speed)) +
             (r.side.empty() ? std::string("Throw them once the train passes the junction's signal.")
                             : "Press " + r.side + " once the train passes the junction's signal.");
    case FailCause::Failzone:
      return format("RAN PAST A NO-ENTRY BOARD at %ld km/h: the line beyond the red board is closed. Stop before it.",
                    kmh(r.speed));
    case FailCause::Timeup:
      return format(
          "TIME IS UP: your %d s ran out with %d of %d stops made. Keep the lever up between the stops, and brake "
          "only for them.",
          r.seconds, r.stops_made, r.stops_needed);
  }
  return "";
}

// Fills each line with as many words as fit. If "Stop before" fits the width and "Stop before it."
// does not, the result is "Stop before", a line break, then "it.". Only spaces separate words; a
// line break already in the text is treated as part of a word.
std::string wrap_text(const std::string& text, const std::string& font, int size_px, float width) {
  std::string out, line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // Steps over the space; after the last word this passes the text's end and stops the loop.
    at = end + 1;
    // Two spaces in a row give an empty word, which is dropped, so runs of spaces shrink to one.
    if (word.empty()) continue;
    const std::string longer = line.empty() ? word : line + " " + word;
    // A line's first word is taken without measuring. A word wider than the limit thus gets a line
    // to itself and sticks out, and no empty line is put before it.
    if (line.empty() || engine::measure_text(font, size_px, longer).x <= width) {
      line = longer;
      continue;
    }
    out += line + "\n";
    line = word;
  }
  // The last line is still pending here and gets no line break after it; an empty text comes back
  // empty.
  return out + line;
}
