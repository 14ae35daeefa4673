#!/usr/bin/env bash
# The tutorial hints' words are readable at every supported screen size: the smallest text baked
# into a hint panel (its call, "TOUCH HERE TO GO ON", drawn 28 pixels high by tools/make_textures)
# comes out at 14 pixels or more on the screen, at 800 x 450 as at 1280 x 720, and the panels stay
# inside the screen. Measured on the level's own HUD, as the layout sizes it.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/png_size.sh"
needs python3
SMALLEST_BAKED=28

hints=(Speedlever Turntrack Traintrack Brake)
for size in 800x450 1280x720 1920x1080; do
  script="load Level1
until time > 0.5 within 10"
  for h in "${hints[@]}"; do script+="
print obj $h.rect.w
print obj $h.rect.h"; done
  run_script "hud$size" "$script
quit" --scene Blank --screen "$size"
  expect_code "hud$size" 0
  mapfile -t shown <"$WORK/hud$size.out"
  width=${size%x*} height=${size#*x}
  for i in "${!hints[@]}"; do
    h=${hints[$i]}
    baked=$(png_size "$TESTS/../content/generated/Hints/$h.png") || { fail "no baked picture for $h"; continue; }
    verdict=$(python3 -c 'import sys
w, h, baked, smallest, sw, sh = map(float, sys.argv[1:7])
bw, bh = map(float, sys.argv[7].split("x"))
px = smallest * w / bw
print("ok" if px >= 14 and w <= sw and h <= sh / 2 and abs(w / h - bw / bh) < 0.05 else "%.1f px high, %gx%g on the screen" % (px, w, h))' \
      "${shown[$((2 * i))]:-0}" "${shown[$((2 * i + 1))]:-1}" 0 "$SMALLEST_BAKED" "$width" "$height" "$baked")
    [[ $verdict == ok ]] || fail "$size: hint $h: its smallest text is $verdict"
  done
done
finish
