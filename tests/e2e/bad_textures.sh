#!/bin/bash
# Each of the ten texture files spoiled in turn, in a copy of the program's folder: the program
# must end with status 1 within seconds, name the file and the reason on stderr, and show the
# message in a dialog that the user dismisses with Return. With a texture and a kind, only that
# case (each is a test of its own); without, all fifty.
# usage: bad_textures.sh <ascentor> [<texture> <kind>]   (on the X server in $DISPLAY)
set -u
program=$1
textures="brick1.bmp LobbyFront.jpg windows11c.jpg granite.bmp marbl3.bmp marbl4.bmp elev1.bmp
          textur15.bmp text16.bmp text12.bmp"
kinds="missing empty truncated random enormous"
# All fifty on one display go one case at a time: a dialog that appears takes the keyboard
# focus, and with several cases at once the Return meant for one dialog can reach another
# (xdotool types into the focused window when its target has the focus).
parallel=${ASCENTOR_E2E_JOBS:-1}

source "$(dirname "$0")/../support/wait.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
source_folder=$(dirname "$program")

# A BMP header that declares 60000 x 60000 pixels of 24 bits, followed by a few bytes only.
enormous_bmp() {
  python3 - "$1" <<'EOF'
import struct, sys
w = h = 60000
pixels = ((w * 24 + 31) // 32) * 4 * h
header = struct.pack('<2sIHHI', b'BM', (54 + pixels) & 0xFFFFFFFF, 0, 0, 54)
header += struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, pixels & 0xFFFFFFFF, 2835, 2835, 0, 0)
open(sys.argv[1], 'wb').write(header + bytes(64))
EOF
}

# The real JPEG with its frame header (SOF0 to SOF3) changed to declare 60000 x 60000.
enormous_jpeg() {
  python3 - "$1" <<'EOF'
import sys
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
i = 2
while i + 9 < len(data):
    assert data[i] == 0xFF, 'not a marker'
    marker, length = data[i + 1], (data[i + 2] << 8) | data[i + 3]
    if 0xC0 <= marker <= 0xC3:
        data[i + 5:i + 9] = (60000).to_bytes(2, 'big') * 2
        break
    i += 2 + length
else:
    sys.exit('no frame header')
open(path, 'wb').write(data)
EOF
}

spoil() {  # spoil <file> <kind>
  local file=$1 size
  case $2 in
    missing) rm -f "$file" ;;
    empty) : >"$file" ;;
    truncated) size=$(stat -c %s "$file"); truncate -s $((size / 2)) "$file" ;;
    # Seeded, so that a failure can be repeated.
    random) python3 -c "import random,sys; random.seed(sys.argv[2]); \
              open(sys.argv[1],'wb').write(random.randbytes(65536))" "$file" "$file" ;;
    enormous) case $file in *.jpg) enormous_jpeg "$file" ;; *) enormous_bmp "$file" ;; esac ;;
  esac
}

reason() {  # what stderr must say for each kind
  case $1 in
    missing) echo "no such file" ;;
    empty) echo "empty" ;;
    truncated) echo "cut short|incomplete" ;;
    random) echo "not a picture|cannot be decoded" ;;
    enormous) echo "too large" ;;
  esac
}

# The program's dialog: a visible window of that process whose type is a dialog.
dialog_of() {
  local id
  for id in $(xdotool search --all --pid "$1" --onlyvisible --name '^Ascentor$' 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG && { echo "$id"; return 0; }
  done
  return 1
}

one_case() {  # one_case <texture> <kind>; prints PASS or FAIL lines
  local texture=$1 kind=$2 dir=$work/$1.$2 pid box status start
  mkdir -p "$dir"
  cp "$program" "$dir/"
  for t in $textures; do cp "$source_folder/$t" "$dir/"; done
  spoil "$dir/$texture" "$kind"
  start=$(date +%s)
  LD_PRELOAD=${ASCENTOR_PRELOAD:-} "$dir/$(basename "$program")" >"$dir/out" 2>&1 &
  pid=$!
  box=
  local starter=$BASHPID  # the subshell of this case, the program's parent
  ended() { ! child_running "$pid" "$starter"; }
  dialog_or_end() { box=$(dialog_of "$pid") || ended; }
  wait_until 30 dialog_or_end
  if [ -n "$box" ]; then
    # The Return goes to this dialog, pressed again if the dialog was not yet taking keys.
    for _ in 1 2 3 4 5; do
      xdotool key --window "$box" Return 2>/dev/null
      wait_until 2 ended && break
    done
  fi
  wait_until 10 ended
  if child_running "$pid" "$starter"; then
    kill -KILL "$pid"; wait "$pid" 2>/dev/null
    echo "FAIL $texture $kind: still running after its dialog${box:- (no dialog seen)}"
    return
  fi
  wait "$pid"
  status=$?
  local problems=
  [ -n "$box" ] || problems+=" no dialog;"
  [ "$status" -eq 1 ] || problems+=" exit status $status;"
  grep -Eq "^ascentor: .*$texture.*($(reason "$kind"))" "$dir/out" ||
    problems+=" stderr does not name the file and the reason ($(reason "$kind"));"
  [ $(( $(date +%s) - start )) -le 30 ] || problems+=" took $(( $(date +%s) - start )) s;"
  if [ -n "$problems" ]; then
    echo "FAIL $texture $kind:$problems"
    sed 's/^/    /' "$dir/out"
  else
    echo "PASS $texture $kind"
  fi
  rm -rf "$dir"
}

if [ $# -eq 3 ]; then
  result=$(one_case "$2" "$3")
  echo "$result"
  [[ $result == PASS* ]]
  exit
fi

for texture in $textures; do
  for kind in $kinds; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 0.1; done
    one_case "$texture" "$kind" >"$work/result.$texture.$kind" &
  done
done
wait

cat "$work"/result.*
passed=$(cat "$work"/result.* | grep -c '^PASS')
echo "$passed of 50 cases passed"
[ "$passed" -eq 50 ]
