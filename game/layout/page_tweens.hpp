// A page's slides and fades written as a table, one request a row, the way the menu's pages are
// designed (the menu's tables are data: tools/make_menu.py writes them, game/frontend/menu_data.hpp
// reads them); each row names its element, which is looked up when the table runs (a missing one
// is one warning naming the scene and the asker, and the rest of the table still runs). Makes
// tween requests only; it keeps nothing.
#pragma once
#include <span>
#include <string>

#include "engine/screen/tweens.hpp"

enum class PageMove { Y, X, Alpha };

struct PageTween {
  std::string element;
  PageMove what;
  float target, time, delay;
  engine::Ease ease = engine::Ease::ExpoOut;
};

void run_page_tweens(const std::string& asker, std::span<const PageTween> table);
