#!/usr/bin/env bash
# The game played from a bare start by presses alone, as a player plays it: the splash and the
# logo, the menu's play button, level 1 on the level select page (an ad shows, and the first touch
# only closes it), train 1's select button in the showroom, the loading screen, level 1 driven to
# its target stop, the level complete screen (an ad again) and its "Next", and back in the menu
# the showroom open on level 2, now unlocked, with the cash paid.
source "$(dirname "$0")/support/lib.sh"
source "$SUPPORT/level_runs.sh"

# The desktop's config asks for no ad; this run turns them on to play through the placements.
needs python3
copy_content "$WORK/content"
python3 - "$WORK/content/config.json" <<'EOF'
import json, sys
config = json.load(open(sys.argv[1]))
config["ads"]["on_desktop"] = True
json.dump(config, open(sys.argv[1], "w"))
EOF

script="until scene == \"Menu\" within 10
expect obj Cash.text == \"0\"
frames 1
expect obj Menu.playing == true
seconds 3.5
tap Play
seconds 2.6
expect flag Menu.inlevel == true
tap Level1
expect flag Menu.Levelnumber == 1
frames 1
expect adcard == \"Ads/Interstitial\"
seconds 2.6
tap Select
expect adcard == \"\"
expect scene == \"Menu\"
expect flag Menu.isupgrade == true
expect obj Select.texture == \"Unlock\"
tap Select
expect flag loading.levelname == \"LEVEL1\"
expect scene == \"Loading\"
until scene == \"Level1\" within 10
$(drive_level Level1 1)
seconds 0.2
expect adcard == \"Ads/Interstitial\"
tap 640 360
expect adcard == \"\"
tap Next
expect scene == \"Menu\"
frames 1
expect flag Menu.isupgrade == true
expect flag Menu.Levelnumber == 2
expect pref LevelsUnlocked == 2
seconds 2.6
expect obj Select.y == 0.32
expect obj Cash.text != \"0\"
tap Select
expect flag loading.levelname == \"LEVEL2\"
until scene == \"Level2\" within 10
quit
"
run_script playthrough "$script" --data-dir "$WORK/data" --content "$WORK/content"
expect_code playthrough 0
finish
