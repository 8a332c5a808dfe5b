#!/usr/bin/env bash
# Measures the game's speed and memory goals and prints one table: figure,
# goal, measured (the median of repetitions), measured / goal. Not part of
# the test command: it takes several minutes and the figures depend on the
# machine's load (printed with the table).
#
# Builds what it needs in $BUILD_DIR (default build; configured with the
# defaults when it has no cache yet) and runs everything on a private Xvfb
# with Mesa's software renderer (llvmpipe), as the tests run.
#
# Methods:
# - Start to first frame: the real program (build/dist/Dravik1, copied into
#   a run folder beside a Data that links the generated Data folder's entries
#   and the default settings files, since the program reads everything beside
#   itself) is started by a poller that then reads the window's pixels with
#   XGetImage every few milliseconds; the figure is the time from the exec
#   until the window first holds a pixel that is not black (the loading
#   picture; the window starts black). The program is then ended. Nothing is
#   added to the program for this.
# - Loading phase 2: bench/loading_time, in process: the second
#   game_on_init call on the real Data in a hidden window of 1024 x 768, one
#   fresh process per repetition (a process loads only once).
# - Peak RSS: bench/long_battle runs a scripted battle of level 8 (the
#   player buys units and casts spells in turn, the opponent plays, the
#   castles are kept standing) for $BATTLE_SECONDS at 1024 x 768; the figure
#   is the process's peak resident size (VmHWM) at its end.
# - Battle frames: battle_frame_bench at 1024 x 768, frames per second of the
#   median time of BM_OrdinaryBattleFrame (level 1 as a player starts it) and
#   BM_BattleFrame (the busiest: level 8, storm, 120 units, about 2000
#   particles), each under four game settings applied as the game applies
#   them: the shipped "gam_config.cfi" (detail 3, no anisotropy), detail 1
#   (nearest filters), anisotropic=1 (which the game does not give a
#   software renderer), and anisotropic=1 forced onto the software renderer
#   (what the game avoids; for comparison).
# - Texture and model load: the ratios that texture_load_bench and
#   model_load_bench print (medians of their repetitions against their bare
#   baselines).
# - Battle tick: army_bench's BM_GameTick/200, the median time of one whole
#   game tick with 200 units a side.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=${BUILD_DIR:-build}
reps=${REPS:-7}
battle_seconds=${BATTLE_SECONDS:-90}
battle_reps=${BATTLE_REPS:-3}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j4 --target Dravik1 loading_time long_battle battle_frame_bench \
  texture_load_bench model_load_bench army_bench >/dev/null
data_dir=$(sed -n 's/^DRAVIK_DATA_DIR:PATH=//p' "$build/CMakeCache.txt")
export DRAVIK_MESSAGE_BOX=ok SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1

work=$(mktemp -d "${TMPDIR:-/tmp}/dravik_bench_XXXXXX")
. tools/xvfb.sh
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server.
start_xvfb

median() { sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

# The run folder of the real program.
run="$work/run"
mkdir -p "$run/Data/Log"
cp "$build/dist/Dravik1" "$run/"
for entry in "$data_dir"/*; do
  [ "$(basename "$entry")" = Log ] || ln -s "$entry" "$run/Data/"
done
cp data/eng_config.cfi data/gam_config.cfi "$run/"

# Starts the program, polls its window and prints the seconds from the exec
# to the first non-black pixel; ends the program.
first_frame() {
  python3 - "$run/Dravik1" <<'EOF'
import ctypes, ctypes.util, subprocess, sys, time

class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]

x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                         ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                         ctypes.POINTER(ctypes.c_uint)]
x.XGetImage.restype = ctypes.POINTER(XImage)
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x.XFree.argtypes = [ctypes.c_void_p]
x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]

class Attributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int),
                ("backing_planes", ctypes.c_ulong), ("backing_pixel", ctypes.c_ulong),
                ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong), ("map_installed", ctypes.c_int),
                ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]
x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
x.XSetErrorHandler.argtypes = [ctypes.c_void_p]
HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
x.XSetErrorHandler(ctypes.cast(HANDLER, ctypes.c_void_p))

display = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(display)
ZPIXMAP, ALL_PLANES, VIEWABLE = 2, 0xFFFFFFFF, 2

def mapped_windows():
    root_ret, parent, children, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x.XQueryTree(display, root, ctypes.byref(root_ret), ctypes.byref(parent), ctypes.byref(children), ctypes.byref(n)):
        return []
    ids = [children[i] for i in range(n.value)]
    if n.value:
        x.XFree(children)
    found = []
    for w in ids:
        a = Attributes()
        if x.XGetWindowAttributes(display, w, ctypes.byref(a)) and a.map_state == VIEWABLE and a.width > 100:
            found.append((w, a.width, a.height))
    return found

def drawn(window, width, height):
    image = x.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, ZPIXMAP)
    if not image:
        return False
    size = image.contents.bytes_per_line * image.contents.height
    pixels = ctypes.string_at(image.contents.data, size)
    x.XFree(ctypes.c_void_p(image.contents.data))
    x.XFree(ctypes.cast(image, ctypes.c_void_p))
    colour = pixels[0::4] + pixels[1::4] + pixels[2::4]  # 32-bit pixels: the fourth byte is padding
    return colour.strip(b"\0") != b""

start = time.monotonic()
program = subprocess.Popen([sys.argv[1]], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
seconds = None
mapped = None
while program.poll() is None and time.monotonic() - start < 20:
    for w, width, height in mapped_windows():
        if mapped is None:
            mapped = time.monotonic() - start
        if drawn(w, width, height):
            seconds = time.monotonic() - start
            break
    if seconds is not None:
        break
    time.sleep(0.002)
program.kill()
program.wait()
print(f"{seconds:.4f}" if seconds is not None else "nan")
print(f"window mapped after {mapped or float('nan'):.4f} s, first picture after {seconds or float('nan'):.4f} s",
      file=sys.stderr)
EOF
}

echo "load before: $(uptime)" >&2
first_frames=$(for _ in $(seq "$reps"); do first_frame; done)
loads=$(for _ in $(seq "$reps"); do "$build/bench/loading_time"; done)
phase2=$(echo "$loads" | awk '{print $2}')
peaks=$(for _ in $(seq "$battle_reps"); do
  "$build/bench/long_battle" "$battle_seconds" "$battle_seconds" | sed -n 's/.*peak rss \([0-9.]*\) MB.*/\1/p'
done)
# Median milliseconds of the ordinary and the busiest battle frame, and the
# busiest frame's processor time, under a settings file (and extra flags).
frame_figures() {
  local settings=$1
  shift
  local json="$work/frame.json"
  "$build/bench/battle_frame_bench" --settings="$settings" "$@" \
    --benchmark_filter='^BM_(Ordinary)?BattleFrame/real_time$' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_out="$json" --benchmark_out_format=json >/dev/null
  python3 -c '
import json, sys
m = {b["run_name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"}
o, b = m["BM_OrdinaryBattleFrame/real_time"], m["BM_BattleFrame/real_time"]
print(o["real_time"], b["real_time"], b["cpu_time"])' "$json"
}
printf '[SETGFX]\ngfx=1\nanisotropic=0\n' >"$work/detail1.cfi"
printf '[SETGFX]\ngfx=3\nanisotropic=1\n' >"$work/anisotropic.cfi"
frames_shipped=$(frame_figures "$root/data/gam_config.cfi")
frames_detail1=$(frame_figures "$work/detail1.cfi")
frames_anisotropic=$(frame_figures "$work/anisotropic.cfi")
frames_forced=$(frame_figures "$work/anisotropic.cfi" --force-anisotropy)
texture_ratio=$("$build/bench/texture_load_bench" 2>/dev/null | sed -n 's/^TextureStore::load_all \/ bare loop: \([0-9.]*\).*/\1/p')
model_ratio=$("$build/bench/model_load_bench" 2>/dev/null | sed -n 's/^Model::load \/ fread: \([0-9.]*\).*/\1/p')
tick_json="$work/tick.json"
"$build/bench/army_bench" --benchmark_filter='^BM_GameTick/200$' --benchmark_repetitions="$reps" \
  --benchmark_report_aggregates_only=true --benchmark_out="$tick_json" --benchmark_out_format=json >/dev/null
tick_ms=$(python3 -c '
import json, sys
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median": print(b["real_time"] / 1000.0)' "$tick_json")
echo "first frames: "$first_frames" phase 2: "$phase2" peaks: "$peaks >&2
echo "load after: $(uptime)" >&2

first_frame_s=$(echo "$first_frames" | median)
phase2_s=$(echo "$phase2" | median)
phase2_cpu_s=$(echo "$loads" | awk '{print $3}' | median)
frame_cpu_ms=$(echo "$frames_shipped" | awk '{print $3}')
peak_mb=$(echo "$peaks" | median)
python3 - "$first_frame_s" "$phase2_s" "$peak_mb" "${texture_ratio:-nan}" "${model_ratio:-nan}" \
  "$tick_ms" "$reps" "$battle_reps" "$frames_shipped" "$frames_detail1" "$frames_anisotropic" "$frames_forced" <<'EOF'
import sys
first, phase2, peak, texture, model, tick, reps, battle_reps = sys.argv[1:9]
frames = dict(zip(["shipped", "gfx=1", "anisotropic=1", "anisotropy forced"], sys.argv[9:13]))
rows = [
    # figure, goal text, measured text, measured / goal (above 1 misses, for all but the frame rate)
    ("start to first frame", "<= 0.5 s", f"{float(first):.3f} s", float(first) / 0.5),
    ("loading phase 2", "<= 1.0 s", f"{float(phase2):.3f} s", float(phase2) / 1.0),
    ("peak RSS, scripted battle", "<= 400 MB", f"{float(peak):.1f} MB", float(peak) / 400.0),
    ("texture load / bare", "<= 1.3x", f"{float(texture):.2f}x", float(texture) / 1.3),
    ("model load / bare", "<= 3x", f"{float(model):.2f}x", float(model) / 3.0),
    ("battle tick, 200 a side", "<= 0.2 ms", f"{float(tick):.4f} ms", float(tick) / 0.2),
]
for settings, figures in frames.items():
    ordinary_ms, busiest_ms = (float(v) for v in figures.split()[:2])
    for name, ms in (("ordinary", ordinary_ms), ("busiest", busiest_ms)):
        fps = 1000.0 / ms
        rows.append((f"{name} frame, {settings}", ">= 60 fps", f"{fps:.1f} fps", fps / 60.0))
print(f"{'figure':36} {'goal':>10} {'measured':>12} {'ratio':>7}  met")
for name, goal, measured, ratio in rows:
    met = ratio >= 1.0 if goal.startswith(">=") else ratio <= 1.0
    print(f"{name:36} {goal:>10} {measured:>12} {ratio:7.2f}  {'yes' if met else 'NO'}")
print(f"medians of {reps} repetitions ({battle_reps} battles for the peak RSS)")
EOF
printf "loading phase 2: %.3f s of the loading thread's processor time (median)\n" "$phase2_cpu_s"
printf "busiest battle frame, shipped settings: %.1f ms of the drawing thread's processor time (median)\n" "$frame_cpu_ms"
