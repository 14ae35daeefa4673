# A dump at start-up lists every game flag with its value at process start: false, 0, the null
# text, no instance, 6 for the camera height and train 1.
source "$(dirname "$0")/support/lib.sh"

run_script dump 'dump\n' --scene Sandbox --data-dir "$WORK/d"
expect_code dump 0
for pair in \
  '"Move.Speed":0' '"Move.finishcount":0' '"Move.changecamera":false' '"Move.iscrashed":false' \
  '"crashcheck.iscrashed":false' '"Drag.diffvalue":0.0' '"Drag.Isbrake":false' '"Drag.Issteambrake":false' \
  '"frontcheck.Frontname":null' '"Backcheck.Backname":null' \
  '"Leveltarget.islevelcomplete":false' '"Leveltarget.ispaused":false' '"Leveltarget.currentlevel":0' \
  '"camfollow.camview":0' '"camfollow.previouscam":0' '"camfollow.height":6.0' '"camfollow.angle":0.0' \
  '"Camcheck.issubway":false' '"Camcheck.isnearfinish":false' \
  '"Menu.Trainnumber":1' '"Menu.Levelnumber":0' '"Menu.islevelcomplete":false' '"Menu.inlevel":false' \
  '"Menu.isupgrade":false' '"loading.levelname":null' \
  '"Audiomanager.mee":null' '"Bogiechange.mee":null' '"Checkemptybodies.Mee":null' '"Goodstransfer.mee":null' \
  '"Leveltarget.mee":null' '"Triggercheck.Mee":null' '"tweentexture1.mee":null' '"tweenTexture.mee":null' \
  '"Levels.mee":null' '"Settings.mee":null' '"Upgradepage.mee":null' '"GameConfigs.mee":null'; do
  expect_in dump "$WORK/dump.out" "$pair"
done
expect_in dump "$WORK/dump.out" '"scene":"Sandbox"'
expect_in dump "$WORK/dump.out" '"prefs":{}'
# Nothing else hides among the flags: exactly 37 of them.
n=$(grep -o '"[A-Za-z0-9_]*\.[A-Za-z0-9_]*":' "$WORK/dump.out" | wc -l)
[[ $n -eq 37 ]] || fail "dump lists $n flags, wanted 37"

finish
