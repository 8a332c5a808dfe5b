// Writer of the engine's binary model format (.qfo), versions 1, 2 and 3.
//
// The data generator and the tests describe a model in memory and get the
// exact file bytes back (all values little-endian, no padding):
//   magic 0xF1A6B51A (uint32), version (uint8), then by version:
//   v2/v3: material count, per material name\0 texture_path\0
//   v3:    point count, per point x y z (float32) name\0
//   all:   object count, per object [v2/v3: material (int32)],
//          F, 3F vertices (xyz), T, 3T texture coordinates (uv),
//          N, 3N normals (xyz)
// Version 1 writes neither materials nor points nor object materials.
//
// Example:
//   ModelDescription m;
//   m.materials.push_back({"wood", "Data/Gfx/wood.bmp"});
//   m.points.push_back({1, 2, 3, "POINT_OHEN"});
//   ModelDescription::Object o;
//   o.material = 0;
//   o.vertices = {0,0,0, 1,0,0, 0,1,0};  // one triangle
//   o.uvs = {0,0, 1,0, 0,1};             // optional: empty or one uv per vertex
//   o.normals = {0,0,1, 0,0,1, 0,0,1};   // optional: empty or one per vertex
//   m.objects.push_back(o);
//   write_model_file("Data/Models/box.qfo", m, 3);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModelDescription {
  struct Material {
    std::string name;
    std::string texture_path;  // relative to the working folder, as the texture store takes it
  };
  struct Point {
    float x = 0, y = 0, z = 0;
    std::string name;  // such as "POINT_OHEN"
  };
  struct Object {
    int material = -1;            // index into materials, -1 for none
    std::vector<float> vertices;  // x y z per vertex, 3 vertices per triangle
    std::vector<float> uvs;       // u v per vertex (may be empty)
    std::vector<float> normals;   // x y z per vertex (may be empty)
  };
  std::vector<Material> materials;
  std::vector<Point> points;
  std::vector<Object> objects;
};

constexpr std::uint32_t MODEL_MAGIC = 0xF1A6B51A;

// The file bytes of the model in the given version (1, 2 or 3; anything else
// gives an empty string). Counts are whole triangles: a list whose length is
// not a multiple of one triangle's worth is written up to its last whole
// triangle. Names are written up to their first 0 byte.
std::string encode_model(const ModelDescription& model, int version);

// Writes encode_model's bytes to path; false when the version is unknown or
// the file cannot be written completely.
bool write_model_file(const std::string& path, const ModelDescription& model, int version);
