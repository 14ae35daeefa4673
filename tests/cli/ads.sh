#!/usr/bin/env bash
# The ads and the more-games page in the real program. With the shipped config the desktop asks
# for no ad: a level chosen long after any load would have landed, and the result screen, show no
# card. The rest runs on copies of the content whose config turns the ads on and changes the local
# ad provider's load time or the more-games address: a level chosen before the
# first interstitial has loaded shows none; once it has, the next choice shows one, and the first
# touch only closes it. A more-games address that is not plain http or https is refused with a
# message and nothing is opened.
source "$(dirname "$0")/support/lib.sh"

# content_with NAME JSON: a copy of the content whose config.json is JSON.
content_with() {
  copy_content "$WORK/$1"
  printf '%s\n' "$2" >"$WORK/$1/config.json"
}

run_script desktop 'until scene == "Menu" within 10
seconds 6
tap Play
seconds 2.6
tap Level1
frames 1
expect flag Menu.isupgrade == true
seconds 1
expect adcard == ""
pref text isLevelCompleted "true"
pref text isLevelFailed "false"
load Levelcomplete
seconds 1
expect scene == "Levelcomplete"
expect adcard == ""
quit'
expect_code desktop 0

content_with slow '{"startup_scene": "Startup", "more_games_address": "https://stopline.example/more",
  "ads": {"on_desktop": true, "interstitial_load_seconds": 20}}'
run_script slow 'until scene == "Menu" within 10
seconds 3.5
tap Play
seconds 2.6
tap Level1
frames 1
expect adcard == ""
expect flag Menu.isupgrade == true
until time > 22 within 30
tap Upgradehome
seconds 2.6
tap Level1
frames 1
expect adcard == "Ads/Interstitial"
tap Select
expect adcard == ""
expect scene == "Menu"
tap Upgrademoregames
expect opened == 1
expect pref newgamename == "newgms"
quit' --content "$WORK/slow"
expect_code slow 0

for bad in 'ftp://stopline.example/more' 'https://stopline.example/$(reboot)' 'https://stopline.example/a b'; do
  content_with refused "{\"startup_scene\": \"Startup\", \"more_games_address\": \"$bad\"}"
  run_script refused 'until scene == "Menu" within 10
seconds 3.5
tap Moregames
expect opened == 0
expect pref newgamename == "newgms"
quit' --content "$WORK/refused"
  expect_code refused 0
  expect_in refused "$WORK/refused.err" "not opening the web address \"$bad\""
  rm -rf "$WORK/refused"
done

# An address with a NUL and control bytes in it: the refusal shows all of it, those bytes written
# out, on one line.
content_with hidden '{"startup_scene": "Startup", "more_games_address": "https://stopline.example/a\u0000$(reboot)\u001b[2J\n"}'
run_script hidden 'until scene == "Menu" within 10
seconds 3.5
tap Moregames
expect opened == 0
quit' --content "$WORK/hidden"
expect_code hidden 0
expect_in hidden "$WORK/hidden.err" 'not opening the web address "https://stopline.example/a\x00$(reboot)\x1b[2J\x0a": '
[[ $(wc -l <"$WORK/hidden.err") -eq 1 ]] || fail "hidden: not one line: $(cat -A "$WORK/hidden.err")"
if LC_ALL=C grep -q '[[:cntrl:]]' "$WORK/hidden.err"; then fail "hidden: a control byte reached stderr: $(cat -A "$WORK/hidden.err")"; fi

# A config whose ads settings are of the wrong kind, or with a key that is no setting at all: one
# line each, and the game runs on.
content_with wrong '{"startup_scene": "Startup", "ads": {"card_seconds": "long", "colour": 1, "on_desktop": "yes"}, "sound": true}'
run_script wrong 'until scene == "Menu" within 10
quit' --content "$WORK/wrong"
expect_code wrong 0
expect_in wrong "$WORK/wrong.err" '"ads.card_seconds" must be a number of seconds'
expect_in wrong "$WORK/wrong.err" '"ads.colour" is not a setting'
expect_in wrong "$WORK/wrong.err" '"ads.on_desktop" must be true or false'
expect_in wrong "$WORK/wrong.err" 'wrong/config.json: "sound" is not a setting; it is ignored'
finish
