// Names of the progress-store keys that several scenes share. All other keys are written as
// literals where they are used.
#pragma once
#include <string>

struct gameEnum {
  static inline const std::string LevelsUnlocked = "LevelsUnlocked";
  static inline const std::string Train1unlocked = "Train1";
  static inline const std::string Train2unlocked = "Train2";
  static inline const std::string Train3unlocked = "Train3";
  static inline const std::string Train4unlocked = "Train4";
  static inline const std::string Train5unlocked = "Train5";
  static inline const std::string Money = "coinscollected";
};
