// The circuit's help list: texts shown from a start time to an end time, newest first, in a
// column at the left of the screen; "h" fills it with the help again. Owns only its list.
#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

struct JMessageData {
  std::string str;
  float startTime = 0;
  float endTime = 0;
};

class JMessages : public engine::Behaviour {
 public:
  engine::ResourceRef skin;            // the column's background texture; none when empty
  std::vector<JMessageData> messages;  // newest first
  std::string version;

  static void describe(engine::ClassBuilder<JMessages>& c);
  void first_frame() override;
  void gui() override;

  // Shows `msg` from now (or from now + `delay`) for `timeout` seconds.
  void AddMessage(const std::string& msg, float timeout) { AddMessage(msg, 0, timeout); }
  void AddMessage(const std::string& msg, float delay, float timeout);
  void ShowHelp();
};
