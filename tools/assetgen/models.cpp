// Data/Models: battlefields, castles and bonus crates in the engine's binary model format,
// with their own textures (loaded with the magenta key, so none of them holds magenta).
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/model/model_writer.h"
#include "tools/assetgen/art.h"
#include "tools/assetgen/mesh_builder.h"
#include "tools/assetgen/parts.h"
#include "tools/assetgen/picture.h"
#include "tools/assetgen/text_painter.h"

namespace assetgen {

namespace {

const std::string TEX = "Models/Textury/";

std::string texture_path(const std::string& name) { return "Data/" + TEX + name + ".bmp"; }

void noise_texture(const Output& out, const std::string& name, Rgb a, Rgb b, uint32_t seed, double scale) {
  save_solid(out, TEX + name + ".bmp", 256, 256, KEY_MAGENTA, [&](cairo_t*, Canvas& c) {
    int period = static_cast<int>(256 / scale);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        c.set_pixel(x, y, mix(a, b, fractal_noise(x / scale, y / scale, period, period, seed, 5)));
  });
}

void sky_texture(const Output& out, const std::string& name, Rgb top, Rgb horizon, uint32_t seed) {
  save_solid(out, TEX + name + ".bmp", 512, 256, KEY_MAGENTA, [&](cairo_t* cr, Canvas& c) {
    paint_vertical_gradient(cr, 0, 0, 512, 256, top, horizon);
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 512; ++x) {
        double n = fractal_noise(x / 64.0, y / 32.0, 8, 8, seed, 5);
        double cloud = std::clamp((n - 0.55) * 4, 0.0, 1.0) * (1 - y / 200.0 * 0.5);
        c.set_pixel(x, y, mix(c.pixel(x, y), mix(horizon, Rgb{250, 246, 240}, 0.6), cloud * 0.8));
      }
    Rng rng(seed);
    draw_hills(cr, 512, 256, 40, shade(horizon, 0.45), rng);
  });
}

void model_textures(const Output& out) {
  noise_texture(out, "trava", Rgb{52, 92, 36}, Rgb{104, 140, 60}, 1, 32);
  noise_texture(out, "bahno", Rgb{62, 58, 36}, Rgb{104, 110, 64}, 2, 32);
  noise_texture(out, "skala", Rgb{44, 34, 30}, Rgb{110, 84, 66}, 3, 32);
  // Snow at dusk (the eighth battle has the evening sky): blue-grey, so the white texts of
  // the wall, the castle and the opponent's panel stay readable over it.
  noise_texture(out, "snih", Rgb{82, 90, 116}, Rgb{146, 154, 180}, 4, 32);
  sky_texture(out, "nebe_den", Rgb{60, 110, 190}, Rgb{186, 210, 230}, 5);
  sky_texture(out, "nebe_vecer", Rgb{50, 50, 110}, Rgb{230, 150, 100}, 6);
  sky_texture(out, "nebe_ohen", Rgb{40, 14, 14}, Rgb{200, 80, 30}, 7);
  // Weathered grey stone, dark enough that red news lines printed over the castle stay readable.
  save_solid(out, TEX + "hrad_kamen.bmp", 256, 256, KEY_MAGENTA, [](cairo_t* cr, Canvas&) {
    Rng rng(8);
    for (int r = 0; r < 8; ++r)
      for (int i = -1; i < 5; ++i) {
        double x = i * 64 + (r % 2) * 32;
        draw_panel(cr, x + 1, r * 32 + 1, 62, 30, mix(Rgb{92, 88, 80}, Rgb{108, 100, 86}, rng.uniform()),
                   Rgb{56, 53, 49}, 3);
      }
  });
  for (int side = 0; side < 2; ++side) {
    Rgb team = team_colour(side);
    std::string suffix = side == 0 ? "modra" : "cervena";
    // Dark tiles: green, red and white news lines stay readable over them.
    const Rgb tile = side == 0 ? Rgb{30, 44, 104} : Rgb{112, 28, 24};
    save_solid(out, TEX + "strecha_" + suffix + ".bmp", 128, 128, KEY_MAGENTA, [tile](cairo_t* cr, Canvas&) {
      for (int r = 0; r < 8; ++r)
        for (int i = -1; i < 5; ++i)
          draw_panel(cr, i * 32 + (r % 2) * 16, r * 16, 32, 17, shade(tile, 0.9 + 0.05 * (r % 3)), shade(tile, 0.55),
                     6);
    });
    save_solid(out, TEX + "prapor_" + suffix + ".bmp", 128, 128, KEY_MAGENTA, [team](cairo_t* cr, Canvas&) {
      set_rgb(cr, team);
      cairo_paint(cr);
      set_rgb(cr, palette::GOLD);
      cairo_rectangle(cr, 56, 16, 16, 96);
      cairo_rectangle(cr, 24, 44, 80, 16);
      cairo_fill(cr);
    });
  }
  save_solid(out, TEX + "brana.bmp", 128, 128, KEY_MAGENTA, [](cairo_t* cr, Canvas&) {
    set_rgb(cr, palette::WOOD_DARK);
    cairo_paint(cr);
    for (int i = 0; i < 6; ++i) {
      set_rgb(cr, shade(palette::WOOD, 0.9 + 0.04 * (i % 3)));
      cairo_rectangle(cr, 4 + i * 20.5, 4, 18, 120);
      cairo_fill(cr);
    }
    set_rgb(cr, Rgb{60, 60, 66});
    cairo_rectangle(cr, 0, 30, 128, 8);
    cairo_rectangle(cr, 0, 90, 128, 8);
    cairo_fill(cr);
  });
  const char* names[] = {"kamen", "zlato", "mana", "vyzkum"};
  const char* glyphs[] = {"▲", "●", "◆", "✦"};
  const Rgb colours[] = {{200, 196, 186}, {250, 200, 60}, {100, 160, 255}, {240, 240, 250}};
  for (int i = 0; i < 4; ++i) {
    save_solid(out, TEX + "truhla_" + names[i] + ".bmp", 128, 128, KEY_MAGENTA, [&, i](cairo_t* cr, Canvas&) {
      draw_panel(cr, 0, 0, 128, 128, palette::WOOD, palette::WOOD_DARK, 4);
      set_rgb(cr, palette::WOOD_DARK);
      cairo_set_line_width(cr, 8);
      cairo_move_to(cr, 8, 8);
      cairo_line_to(cr, 120, 120);
      cairo_stroke(cr);
      draw_panel(cr, 30, 30, 68, 68, Rgb{40, 30, 20}, palette::GOLD, 8);
      select_face(cr, Face::SansBold, 44);
      set_rgb(cr, colours[i]);
      draw_text_centred(cr, glyphs[i], 64, 80);
    });
  }
}

ModelDescription::Object object_of(const MeshBuilder& m, int material) {
  ModelDescription::Object o;
  o.material = material;
  o.vertices = m.vertices;
  o.uvs = m.uvs;
  o.normals = m.normals;
  return o;
}

void save(const Output& out, const std::string& name, const ModelDescription& model, int version) {
  if (!write_model_file(out.path("Models/" + name), model, version)) throw std::runtime_error("cannot write " + name);
}

// Where the castles stand: on mounds behind the battle line, so that the HUD's panels below
// them (the castle and wall texts, the opponent's figures) show ground, not castle. World
// units; the castle models start at the mounds' height.
constexpr float MOUND_HEIGHT = 0.5f;
constexpr float MOUND_TOP_FRONT_Z = -1.95f;  // where the castles' fronts stand; units walk at z -1.5
constexpr float MOUND_INNER_X = 3.75f;       // the castles stand at x -4.9 and 5

// The battlefield model is drawn this far behind the castles' plane.
constexpr float LEVEL_DEPTH = 10;

// A flat-topped mound on one side of the battlefield (side -1 the player's, 1 the opponent's),
// in the battlefield model's coordinates: its top at the mounds' height, a slope down to the
// ground in front (where the units walk) and towards the middle, its foot below the ground.
void castle_mound(MeshBuilder& mesh, float side) {
  const float top = MOUND_HEIGHT, foot = -1.0f, slope = 0.7f;  // run per unit of height
  const float front_top = MOUND_TOP_FRONT_Z + LEVEL_DEPTH, back = front_top - 12;
  const float front_foot = front_top + slope * (top - foot);
  const float inner_top = MOUND_INNER_X, inner_foot = inner_top - slope * (top - foot), outer = 16;
  auto face = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    if (side > 0) return mesh.quad(a, b, c, d, 3, 3);
    auto mirrored = [](Vec3 v) { return Vec3{-v.x, v.y, v.z}; };  // mirrored: the other winding
    mesh.quad(mirrored(a), mirrored(d), mirrored(c), mirrored(b), 3, 3);
  };
  face({inner_top, top, front_top}, {outer, top, front_top}, {outer, top, back}, {inner_top, top, back});
  face({inner_foot, foot, front_foot}, {outer, foot, front_foot}, {outer, top, front_top}, {inner_top, top, front_top});
  face({inner_foot, foot, back}, {inner_foot, foot, front_foot}, {inner_top, top, front_top}, {inner_top, top, back});
}

// Battlefield: flat where the armies walk (x -9..9, world z -4.5..0.5, model z 5.5..10.5),
// hills around, a sky wall far behind; levels with water or lava get basins below the plane.
void level(const Output& out, int n) {
  const bool liquid = n == 3 || n == 6 || n >= 10;
  const bool volcanic = n >= 10;
  const double depth = n == 3 ? 2.0 : n == 12 ? 3.0 : 1.0;
  std::string ground = volcanic ? "skala" : (n == 6 || n == 9) ? "bahno" : (n == 8) ? "snih" : "trava";
  std::string sky = volcanic ? "nebe_ohen" : (n % 3 == 2) ? "nebe_vecer" : "nebe_den";
  ModelDescription m;
  m.materials.push_back({"zeme", texture_path(ground)});
  m.materials.push_back({"nebe", texture_path(sky)});
  auto height = [&](float x, float z) -> float {
    double strip = std::abs(z - 8.0);  // distance from the battle line (model z)
    double flat = std::max(0.0, strip - 2.5);
    double hill = fractal_noise((x + 64) / 9.0, (z + 64) / 9.0, 64, 64, 40 + n, 4);
    double rise = std::min(1.0, flat / 6.0) * (0.5 + 1.6 * hill) + std::max(0.0, -static_cast<double>(z) - 20) * 0.25;
    double edge = std::max(0.0, std::abs(static_cast<double>(x)) - 12.0) * 0.3;
    double h = rise + edge * (strip > 2.5 ? 1 : 0);
    if (liquid && strip > 3.0) {
      // Basins in front of and behind the line, below the liquid plane.
      double basin = std::min(1.0, (strip - 3.0) / 2.0) *
                     (1.0 - std::min(1.0, std::max(0.0, std::abs(static_cast<double>(x)) - 14.0) / 4.0));
      if (z < 30 && z > -25) h = h * (1 - basin) - (depth + 0.6) * basin;
    }
    return static_cast<float>(h);
  };
  MeshBuilder ground_mesh;
  ground_mesh.height_field(-40, 40, -40, 20, 1.25f, 4.0f, height);
  m.objects.push_back(object_of(ground_mesh, 0));
  MeshBuilder sky_mesh;  // a curved backdrop, 80 to 85 units behind the battle line
  const int segs = 16;
  for (int i = 0; i < segs; ++i) {
    float a0 = static_cast<float>(-M_PI / 2.2 + M_PI / 1.1 * i / segs),
          a1 = static_cast<float>(-M_PI / 2.2 + M_PI / 1.1 * (i + 1) / segs);
    const float r = 78, cz = 2;
    Vec3 p0{r * std::sin(a0), -4, cz - r * std::cos(a0)}, p1{r * std::sin(a1), -4, cz - r * std::cos(a1)};
    float u0 = static_cast<float>(i) / segs * 2, u1 = static_cast<float>(i + 1) / segs * 2;
    sky_mesh.triangle(p0, p1, {p1.x, 46, p1.z}, u0, 0, u1, 0, u1, 1);
    sky_mesh.triangle(p0, {p1.x, 46, p1.z}, {p0.x, 46, p0.z}, u0, 0, u1, 1, u0, 1);
  }
  m.objects.push_back(object_of(sky_mesh, 1));
  // The two mounds the castles stand on, covered with the level's ground.
  MeshBuilder mounds;
  for (float side : {-1.0f, 1.0f}) castle_mound(mounds, side);
  m.objects.push_back(object_of(mounds, 0));
  save(out, "level" + std::to_string(n) + ".qfo", m, 2);
}

// Castle in model units (divided by 3 when loaded): front towards +z, z extent symmetric, since
// the game takes the z extent as the castle's hit box along the battle line. Every tier stays
// under the same height, below the HUD's rows of buttons; a higher tier is wider and deeper and
// has more towers. The roofs are dark, so that the news lines printed over them stay readable.
void castle(const Output& out, int side, int tier) {
  std::string suffix = side == 0 ? "modra" : "cervena";
  ModelDescription m;
  m.materials.push_back({"kamen", texture_path("hrad_kamen")});
  m.materials.push_back({"strecha", texture_path("strecha_" + suffix)});
  m.materials.push_back({"brana", texture_path("brana")});
  m.materials.push_back({"prapor", texture_path("prapor_" + suffix)});
  const float wall_h = 4.0f + tier * 0.25f, tower_h = wall_h + 1.7f, roof_h = 2.3f;
  const float half_z = 2.2f + tier * 0.1f, half_x = 2.8f + tier * 0.5f;
  MeshBuilder stone, roof, gate, flag;
  auto tower = [&](float x, float z, float radius, float base, float top) {
    stone.prism(x, z, radius, base, top, 8, 0.25f, true);
    roof.cone(x, z, radius + 0.3f, top, roof_h, 8);
  };
  stone.box({-half_x, 0, -half_z}, {half_x, wall_h, half_z}, 0.25f);
  // The foundations, down in the mound to the ground: the game's hit box spans from the ground
  // to the model's top only for a model that reaches down to 0.
  const float lift = MOUND_HEIGHT * 3;
  stone.box({-half_x + 0.3f, -lift, -half_z + 0.3f}, {half_x - 0.3f, -0.2f, half_z - 0.3f}, 0.25f);
  for (float x = -half_x + 0.3f; x < half_x - 0.3f; x += 0.9f)  // merlons along front and back
    for (float z : {half_z - 0.3f, -half_z + 0.3f})
      stone.box({x, wall_h, z - 0.25f}, {x + 0.5f, wall_h + 0.6f, z + 0.25f}, 0.25f);
  for (float z = -half_z + 0.9f; z < half_z - 0.9f; z += 0.9f)  // and along the two sides
    for (float x : {half_x - 0.3f, -half_x + 0.3f})
      stone.box({x - 0.25f, wall_h, z}, {x + 0.25f, wall_h + 0.6f, z + 0.5f}, 0.25f);
  for (float x : {-half_x, half_x})
    for (float z : {-half_z, half_z}) tower(x, z, 1.0f, 0, tower_h);
  if (tier >= 2) tower(0, 0, 1.3f + tier * 0.1f, wall_h, tower_h + 0.2f + (tier - 2) * 0.3f);  // the keep
  if (tier >= 3)  // towers flanking the gate
    for (float x : {-1.6f, 1.6f}) tower(x, half_z, 0.7f, 0, wall_h + 0.8f);
  if (tier >= 4)  // and towers halfway along the sides
    for (float z : {-half_z, half_z}) tower(0, z, 0.8f, 0, wall_h + 1.0f);
  gate.quad({-0.9f, 0, half_z + 0.02f}, {0.9f, 0, half_z + 0.02f}, {0.9f, 2.4f, half_z + 0.02f},
            {-0.9f, 2.4f, half_z + 0.02f});
  float banner_top = wall_h - 0.4f;  // banners hang on the front wall
  for (float x : {-1.9f, 1.9f})
    flag.quad({x - 0.5f, banner_top - 2.0f, half_z + 0.03f}, {x + 0.5f, banner_top - 2.0f, half_z + 0.03f},
              {x + 0.5f, banner_top, half_z + 0.03f}, {x - 0.5f, banner_top, half_z + 0.03f});
  // A banner on the side the camera looks at (model -x for the player's castle, +x for the opponent's).
  const float face_x = (side == 0 ? -half_x : half_x) - (side == 0 ? 0.03f : -0.03f), dir = side == 0 ? 1.0f : -1.0f;
  flag.quad({face_x, banner_top - 2.4f, -0.6f * dir}, {face_x, banner_top - 2.4f, 0.6f * dir},
            {face_x, banner_top, 0.6f * dir}, {face_x, banner_top, -0.6f * dir});
  // The castle stands behind the battle line: its body lies on the far side of the origin, so the
  // units (drawn a little in front of the origin) are never hidden inside it. The player's castle
  // is turned +90 degrees (model +x goes away from the camera), the opponent's -90 (model -x does).
  const float reach = half_x + 1.3f, front_gap = 0.45f;
  const Vec3 shift{(side == 0 ? 1.0f : -1.0f) * (reach - front_gap), lift, 0};
  for (MeshBuilder* mesh : {&stone, &roof, &gate, &flag}) mesh->translate(shift);
  m.objects.push_back(object_of(stone, 0));
  m.objects.push_back(object_of(roof, 1));
  m.objects.push_back(object_of(gate, 2));
  m.objects.push_back(object_of(flag, 3));
  // The fire burns over the front wall; the game draws it with the castle's turn undone.
  m.points.push_back({0, lift + wall_h + 0.3f, 0, "POINT_OHEN"});
  save(out, std::string(side == 0 ? "DHrad" : "ZHrad") + std::to_string(tier) + ".qfo", m, 3);
}

// Crates: 4 units high, origin at the bottom centre (divided by 4 when loaded).
void crate(const Output& out, int n, const char* texture) {
  ModelDescription m;
  m.materials.push_back({"truhla", texture_path(std::string("truhla_") + texture)});
  MeshBuilder box;
  box.box({-2, 0, -2}, {2, 4, 2}, 0.25f, true);
  m.objects.push_back(object_of(box, 0));
  save(out, "bonus" + std::to_string(n) + ".qfo", m, 2);
}

}  // namespace

void generate_models(const Context& context) {
  model_textures(context.out);
  for (int n = 1; n <= 12; ++n) level(context.out, n);
  for (int tier = 1; tier <= 4; ++tier) {
    castle(context.out, 0, tier);
    castle(context.out, 1, tier);
  }
  const char* crates[] = {"kamen", "zlato", "mana", "vyzkum"};
  for (int i = 0; i < 4; ++i) crate(context.out, i + 2, crates[i]);
}

}  // namespace assetgen
