# Sourced by the command-line tests that drive a level to its end as a player does, at 1280 x 720
# through the on-screen controls: the lever pushed up by a finger, the brake button tapped some way
# before each stop zone, the lever then eased just off its bottom stop so that the train coasts in
# and the zone's sensors stop it; the points thrown with "Left" or "Right" once their volume has
# offered them; the tutorials' hints touched when they stop or slow game time.

# Where the brake is tapped, metres before the front of a stop zone: from the top speed the button
# stops any train in about 15 m, so the train comes down to a walk and rolls the rest.
BRAKE_BEFORE=40
# Below this speed (m/s) the brake comes off and the train coasts: it then slides less than 4 m
# once the zone locks its tyre, inside the 10 m front volume.
COAST_BELOW=4
# A run that uses more of the limit than this share would leave a player no room.
WITHIN_SHARE=0.75

# Each level's run, in order along its line: "stop:Z" (a stop zone whose front is at world z Z,
# from tools/make_levels.py's summary), "freeze:HINT" (a tutorial that stops game time until its
# hint is touched), "slow:HINT" (one that slows it; level 1's opening lever hint slows it to 0.1,
# the junction hint to 0.05), "Left" / "Right" (a junction to throw), "oncoming:Z" (the other train,
# standing at a world z just beyond Z until the player's train passes its trigger, sets off towards
# the junction and has passed Z).
declare -A RUN=(
  [Level1]="slow:Speedlever freeze:Brake stop:520 stop:1389.0545"
  [Level2]="slow:Turntrack Left stop:799.7346 stop:1543.4457"
  [Level3]="stop:300 freeze:Traintrack oncoming:975 Right stop:1179.7346 stop:1972.7677"
  [Level4]="stop:420 oncoming:965 Left Right stop:2062.8003"
  [Level5]="stop:420 stop:1540.1759 Right stop:2048.9193"
  [Level6]="stop:420 Left Right Left stop:1299.2037 stop:2066.7026"
  [Level7]="stop:400 oncoming:1025 Right stop:1339.7346 Left stop:2136.1138"
  [Level8]="stop:380 oncoming:1085 Left stop:1748.0757 Right stop:2178.526"
  [Level9]="stop:400 Right Left stop:1750.5567 stop:2073.9159"
  [Level10]="stop:400 oncoming:1165 Left stop:1499.7346 Right stop:2314.221"
)

lever_full='touch begin 1 1170 110
frames 1
touch move 1 1170 300
frames 1
touch end 1 1170 300
frames 1
'

# The script that drives LEVEL, already loaded, with TRAIN to its result screen, printing the
# level's count and time limit, then the time of each counted stop.
drive_level() {
  local level=$1 train=$2 k=0 step z
  local stops
  stops=$(grep -o 'stop:' <<<"${RUN[$level]}" | wc -l)
  # The level's count and time limit, read while the level runs.
  printf 'print field Leveltarget.Leveltarget.count\nprint field Leveltarget.Leveltarget.Timeseconds\n'
  # The level keeps its controls away for its first seconds.
  printf 'until time > 3.5 within 10\n%s' "$lever_full"
  for step in ${RUN[$level]}; do
    case $step in
      freeze:*) printf 'until timescale == 0 within 60\ntap %s\nexpect timescale == 1\n' "${step#freeze:}" ;;
      oncoming:*) printf 'until obj Othertrain.z < %s within 30\n' "${step#oncoming:}" ;;
      slow:*) printf 'until timescale < 0.2 within 60\ntap %s\nexpect timescale == 1\n' "${step#slow:}" ;;
      Left | Right)
        local offer=isleft
        [[ $step == Right ]] && offer=isright
        printf 'until field Pointssensor.Triggercheck.%s == true within 60\ntap %s\n' "$offer" "$step" ;;
      stop:*)
        k=$((k + 1))
        z=${step#stop:}
        printf 'until obj Frontsensor.z > %s within 150\n' "$(awk "BEGIN { print $z - $BRAKE_BEFORE }")"
        printf 'tap Brakes\nuntil obj Tyre1.speed < %s within 30\n' "$COAST_BELOW"
        printf 'touch begin 1 1170 110\nframes 1\ntouch move 1 1170 103\nframes 1\ntouch end 1 1170 103\nframes 1\n'
        printf 'until flag Move.finishcount == %d within 60\nprint time\n' "$k"
        printf 'expect flag crashcheck.iscrashed == false\nexpect flag Move.iscrashed == false\n'
        if [[ $train == 1 || $train == 4 ]]; then
          printf 'until obj Walker%da.active == false within 20\n' "$k"
        else
          printf 'until obj Emptywagon%d.active == true within 20\nexpect obj Wagon%d.active == false\n' "$k" "$k"
        fi
        # On from every stop but the target, which completes the level.
        if ((k < stops)); then printf 'until flag Move.changecamera == false within 30\n%s' "$lever_full"; fi ;;
    esac
  done
  # The target stop completes the level: its result, then the result screen 5 s later.
  printf 'expect pref isLevelCompleted == "true"\nexpect flag Drag.Isbrake == true\n'
  printf 'until scene == "Levelcomplete" within 10\nexpect flag crashcheck.iscrashed == false\n'
  printf 'expect flag Move.finishcount == %d\n' "$k"
}

