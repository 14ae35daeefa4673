#include "game/sandbox/screen_probes.hpp"

#include "engine/screen/gui.hpp"
#include "engine/screen/screen_text.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "game/levelflow/tweentexture1.hpp"

void Textsize::describe(engine::ClassBuilder<Textsize>& c) { c.field("Divisor", &Textsize::Divisor); }

void Textsize::first_frame() {
  if (auto* t = object()->get<engine::ScreenText>()) t->font_size = text_size(Divisor);
}

void Hintstarter::describe(engine::ClassBuilder<Hintstarter>& c) { c.field("Started", &Hintstarter::Started); }

void Hintstarter::frame() {
  if (Started) return;
  Started = true;
  if (tweenTexture::mee) tweenTexture::mee->Fistlevel();
  if (tweentexture1::mee) tweentexture1::mee->tweenagain();
}

void Guiprobe::describe(engine::ClassBuilder<Guiprobe>& c) {
  c.field("Clicks", &Guiprobe::Clicks).field("Holds", &Guiprobe::Holds).field("Left", &Guiprobe::Left).field("Top", &Guiprobe::Top);
}

void Guiprobe::gui() {
  auto* gui = engine::Gui::current();
  if (!gui) return;
  gui->begin_area(engine::Rect{Left, Top, 200, 200});
  if (gui->button(engine::Rect{0, 0, 200, 80}, "Click")) ++Clicks;
  if (gui->repeat_button(engine::Rect{0, 100, 200, 80}, "Hold")) ++Holds;
  gui->end_area();
}
