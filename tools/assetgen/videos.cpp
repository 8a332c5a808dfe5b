// Data/Avi: the intro and outro, 640 x 480 at 25 frames per second, drawn frame by frame and
// encoded by ffmpeg as intra-only MJPEG without audio.
#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/assetgen/art.h"
#include "tools/assetgen/figure.h"
#include "tools/assetgen/parts.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

namespace {

// Frame size and rate; the ffmpeg command in VideoEncoder spells out 640x480 and 25 itself, so the
// two must stay in step.
constexpr int W = 640, H = 480, FPS = 25;

// Streams frames to an ffmpeg child process: construct it to start ffmpeg, call frame once per
// frame in order, then finish once to close the pipe and check the exit status. If finish is never
// reached, after an exception for instance, the destructor still closes the pipe.
class VideoEncoder {
 public:
  VideoEncoder(const Context& context, const std::string& relative) {
    // Raw BGRA frames arrive on stdin; both paths are wrapped in single quotes for the shell. The
    // bitexact flags and -map_metadata -1 keep run-dependent metadata out of the file.
    std::string cmd = "'" + context.ffmpeg + "' -loglevel error -y -f rawvideo -pix_fmt bgra -s 640x480 -r 25 -i - " +
                      "-an -c:v mjpeg -q:v 5 -pix_fmt yuvj420p -fflags +bitexact -flags:v +bitexact " +
                      "-map_metadata -1 '" + context.out.path(relative) + "'";
    pipe_ = popen(cmd.c_str(), "w");
    if (!pipe_) throw std::runtime_error("cannot start ffmpeg");
  }
  ~VideoEncoder() {
    if (pipe_) pclose(pipe_);
  }
  void frame(Canvas& c) {
    // Flushes pending cairo drawing so the raw buffer is up to date before it is read.
    cairo_surface_flush(c.surface());
    const unsigned char* data = cairo_image_surface_get_data(c.surface());
    int stride = cairo_image_surface_get_stride(c.surface());
    // Rows go out one at a time because stride may be wider than W × 4; cairo's ARGB32 bytes on
    // little-endian hosts run B, G, R, A, matching bgra.
    for (int y = 0; y < H; ++y) std::fwrite(data + y * stride, 1, W * 4, pipe_);
  }
  void finish() {
    // pclose waits for ffmpeg and returns its status; pipe_ is cleared before any throw so the
    // destructor does not close it again.
    int status = pclose(pipe_);
    pipe_ = nullptr;
    if (status != 0) throw std::runtime_error("ffmpeg failed");
  }

 private:
  FILE* pipe_ = nullptr;
};

// Piecewise-linear envelope: 0 before in_start, rising to 1 over in_len, 1 until out_start,
// falling to 0 over out_len. For (1, 1, 5, 1): t = 1.5 gives 0.5, t = 3 gives 1, t = 5.25 gives
// 0.75, t ≥ 6 gives 0.
double fade(double t, double in_start, double in_len, double out_start, double out_len) {
  if (t < in_start) return 0;
  if (t < in_start + in_len) return (t - in_start) / in_len;
  if (t < out_start) return 1;
  if (t < out_start + out_len) return 1 - (t - out_start) / out_len;
  return 0;
}

void caption(cairo_t* cr, const std::string& text, double y, double alpha) {
  if (alpha <= 0) return;
  // Drawn into a group and painted with one alpha so outline and fill fade together instead of the
  // outline showing through half-transparent letters.
  cairo_push_group(cr);
  select_face(cr, Face::SerifBold, 26);
  draw_text_outlined(cr, text, W / 2.0, y, 4, 0.95, 0.88, 0.7);
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, alpha);
}

// The still layers, painted once into bg and copied under each frame.
void paint_backdrop(Canvas& bg, uint32_t seed) {
  cairo_t* cr = bg.cr();
  Rng rng(seed);
  paint_vertical_gradient(cr, 0, 0, W, H, palette::NIGHT, Rgb{80, 50, 60});
  paint_stars(cr, W, 260, rng, 120);
  draw_hills(cr, W, 380, 90, Rgb{34, 30, 44}, rng);
  paint_vertical_gradient(cr, 0, 375, W, 105, Rgb{40, 34, 26}, Rgb{14, 12, 10});
}

// Knights get steel legs, a great helm, armour, a kite shield and team-colour trim; others a cap,
// a round shield and lighter trim.
FigureStyle marcher(int side, bool knight) {
  FigureStyle s;
  s.skin = palette::SKIN, s.tunic = team_colour(side), s.legs = knight ? palette::STEEL : Rgb{92, 70, 52};
  s.boots = palette::WOOD_DARK, s.trim = knight ? team_colour(side) : team_light(side);
  s.head = knight ? Headgear::GreatHelm : Headgear::Cap, s.armour = knight;
  s.shield = knight ? ShieldKind::Kite : ShieldKind::Round;
  return s;
}

void intro(const Context& context) {
  Canvas bg(W, H), frame(W, H);
  paint_backdrop(bg, 7);
  VideoEncoder video(context, "Avi/intro.avi");
  // 18 seconds, 450 frames; t is the frame's time in seconds.
  const int frames = 18 * FPS;
  for (int f = 0; f < frames; ++f) {
    double t = static_cast<double>(f) / FPS;
    cairo_t* cr = frame.cr();
    cairo_set_source_surface(cr, bg.surface(), 0, 0);
    cairo_paint(cr);
    // The castles fade in over the first 2.5 seconds, drawn as one group and painted with that
    // alpha.
    double castles = std::min(1.0, t / 2.5);
    cairo_push_group(cr);
    draw_castle(cr, 100, 392, 160, Rgb{60, 64, 92}, palette::BLUE, true);
    draw_castle(cr, 540, 392, 160, Rgb{86, 58, 58}, palette::RED, false);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, castles);
    // The two armies march towards each other.
    if (t > 5) {
      // From t 5 on, the walk frame steps 20 times a second through 8 phases, and each army
      // advances up to 150 units, fully by t 12: then the front marcher on the left stands at 300
      // and on the right at 340.
      int step = static_cast<int>(t * 20) % 8;
      double advance = std::min(1.0, (t - 5) / 7) * 150;
      for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i) {
          cairo_save(cr);
          double x = side == 0 ? 150 + advance - i * 34 : 490 - advance + i * 34;
          cairo_translate(cr, x - 32 + (side ? 64 : 0), 405 - 64);
          // The right army is mirrored by the negative x scale, and the extra 64 in the
          // translation makes up for that flip; (step + 3i) % 8 keeps the marchers out of step.
          cairo_scale(cr, side ? -0.5 : 0.5, 0.5);
          draw_figure(cr, marcher(side, i % 2 == 1), Action::Walk, (step + i * 3) % 8, ActionTiming{8, 4, 6});
          cairo_restore(cr);
        }
    }
    // Captions fill 1 to 6 s and 6.5 to 12 s; the title fades in from 12 s and is gone by 18 s,
    // the end of the clip.
    caption(cr, "Kdysi dávno, v kraji Kastrun…", 440, fade(t, 1.0, 1.0, 5.0, 1.0));
    caption(cr, "…stály proti sobě dva hrady.", 440, fade(t, 6.5, 1.0, 11.0, 1.0));
    double title = fade(t, 12.0, 1.5, 16.5, 1.5);
    if (title > 0) {
      cairo_push_group(cr);
      draw_glow(cr, W / 2.0, 150, 220, Rgb{255, 200, 100}, 0.35);
      draw_title(cr, "Kastrun", W / 2.0, 180, 110);
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, title);
    }
    video.frame(frame);
  }
  video.finish();
}

void outro(const Context& context) {
  std::vector<std::string> lines;
  // Credit lines, one per entry, with '*' marking headings as in the credits texture.
  std::istringstream in(read_source(context.data_dir + "/texts/credits.txt"));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  Canvas bg(W, H), frame(W, H);
  paint_backdrop(bg, 8);
  draw_castle(bg.cr(), 120, 392, 190, Rgb{60, 64, 92}, palette::BLUE, true);
  draw_castle(bg.cr(), 520, 392, 120, Rgb{50, 40, 40}, palette::BLUE, false);
  VideoEncoder video(context, "Avi/outro.avi");
  const int frames = 27 * FPS;
  // total is the distance the credits scroll: all lines plus one screen height. Scrolling starts
  // at 4 s with the first line at y 500, and at 26 s the last line is at -14, just off the top.
  const double line_h = 34, total = lines.size() * line_h + H;
  for (int f = 0; f < frames; ++f) {
    double t = static_cast<double>(f) / FPS;
    cairo_t* cr = frame.cr();
    cairo_set_source_surface(cr, bg.surface(), 0, 0);
    cairo_paint(cr);
    // A 45% black veil dims the backdrop under the text.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_paint(cr);
    caption(cr, "Kraj je svobodný. Vítězství!", 60, fade(t, 0.5, 1.0, 4.5, 1.0));
    double scroll = H + 20 - (t - 4) / 22.0 * total;
    for (size_t i = 0; i < lines.size(); ++i) {
      double y = scroll + i * line_h;
      // Lines outside -20 to H + 40 are off screen and skipped.
      if (y < -20 || y > H + 40) continue;
      std::string l = lines[i];
      bool heading = !l.empty() && l[0] == '*';
      if (heading) l = l.substr(1);
      select_face(cr, heading ? Face::SerifBold : Face::Serif, heading ? 26 : 22);
      if (heading)
        set_rgb(cr, palette::GOLD);
      else
        cairo_set_source_rgb(cr, 0.92, 0.9, 0.85);
      draw_text_centred(cr, l, W / 2.0, y);
    }
    // Fades to black over the last 1.5 seconds; out_start 100 lies past the end, so the black
    // never lifts.
    cairo_set_source_rgba(cr, 0, 0, 0, fade(t, 25.5, 1.5, 100, 1));
    cairo_paint(cr);
    video.frame(frame);
  }
  video.finish();
}

}  // namespace

void generate_videos(const Context& context) {
  intro(context);
  outro(context);
}

}  // namespace assetgen
