/*
 * Offers a button that flips between window and full screen, and two ways back to the menu.
 * JSwitchFS::first_frame notes the sizes for both modes once, and its gui requests the one
 * opposite to the current mode.
 */
#include "game/car/screen_switch.hpp"

#include "engine/screen/gui.hpp"
#include "engine/screen/input.hpp"

void JSwitchFS::describe(engine::ClassBuilder<JSwitchFS>& c) {
  c.field("toFS", &JSwitchFS::toFS)
      .field("toWin", &JSwitchFS::toWin)
      .field("winx", &JSwitchFS::winx)
      .field("winy", &JSwitchFS::winy)
      .field("fsx", &JSwitchFS::fsx)
      .field("fsy", &JSwitchFS::fsy)
      .field("refresh", &JSwitchFS::refresh);
}

void JSwitchFS::first_frame() {
  const engine::Display& display = engine::runtime().display;
  const engine::DisplayMode mode = display.mode();
  fsx = mode.width;
  fsy = mode.height;
  refresh = mode.refresh;
  winx = engine::screen_width();
  winy = engine::screen_height();
  if (display.fullscreen()) {
    // Started in full screen, the screen size is no use for a window, so one is derived, each side
    // on its own: 1920 x 1080 gives 640 x 480, while 640 x 480 gives 632 x 440.
    winx = winx > 679 ? 640 : winx - 8;
    winy = winy > 519 ? 480 : winy - 40;
  }
}

void JSwitchFS::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  engine::Display& display = engine::runtime().display;
  const bool full = display.fullscreen();
  // Borderless: the key's own picture and nothing round it.
  engine::GuiStyle key = g->skin().button;
  // The picture shows the mode the key leads to, not the current one.
  key.background = (full ? toWin : toFS).path;
  if (!g->button({16, 16, 34, 24}, "", key)) return;
  if (full)
    display.request(winx, winy, false, refresh);
  else
    display.request(fsx, fsy, true, refresh);
}

// Escape is read in the frame step, so it does not depend on a Gui being current as the button
// does.
void Circuitexit::frame() {
  if (const auto* input = engine::Input::current(); input && input->key_went_down("escape")) engine::load_scene("Menu");
}

void Circuitexit::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  // Starts at y 48, 8 pixels below the screen-mode key, which spans 16 to 40.
  if (g->button({16, 48, 80, 28}, "MENU")) engine::load_scene("Menu");
}
