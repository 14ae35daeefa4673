# Sourced by the command-line tests that need a lost run: level 1 with train 2, driven as a player
# loses it, the lever up and no brake through the first stop, its two tutorial hints touched.
# LOSE_LEVEL1 is the script, up to the moment the store says the level failed.
LOSE_LEVEL1='set Menu.Trainnumber 2
load Level1
until time > 3.5 within 10
until timescale < 0.2 within 30
tap Speedlever
touch begin 1 1170 110
frames 1
touch move 1 1170 300
frames 1
touch end 1 1170 300
until timescale < 0.2 within 60
tap Brake
until pref isLevelFailed == "true" within 120
'
