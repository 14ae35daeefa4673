# Sourced by the windowed tests: `png_size FILE` prints a PNG's size as WxH, from its header.
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$1"
}

# `sized_pictures DIR NAME:WxH ...`: says which of DIR/NAME.png is missing or of another size;
# its status is how many were.
sized_pictures() {
  local dir=$1 bad=0 pair name want got
  shift
  for pair in "$@"; do
    name=${pair%%:*}
    want=${pair#*:}
    if [[ ! -s "$dir/$name.png" ]]; then
      echo "no $name picture"
      bad=$((bad + 1))
    elif got=$(png_size "$dir/$name.png") && [[ $got != "$want" ]]; then
      echo "$name picture is $got, wanted $want"
      bad=$((bad + 1))
    fi
  done
  return $bad
}
