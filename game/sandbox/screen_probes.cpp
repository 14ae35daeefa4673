/*
 * Sizes a text from the screen width and starts two hint fingers once, both behaviours being
 * registered under their class names.
 */
#include "game/sandbox/screen_probes.hpp"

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
  // `Started` is already set here, so a finger that is not published yet is skipped and not tried
  // again.
  if (tweenTexture::mee) tweenTexture::mee->Fistlevel();
  if (tweentexture1::mee) tweentexture1::mee->tweenagain();
}

void register_screen_probes() {
  auto& c = engine::classes();
  c.add<Textsize>("Textsize");
  c.add<Hintstarter>("Hintstarter");
}
