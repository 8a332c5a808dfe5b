// Builds triangle meshes for the model files: quads, boxes, prisms, cones, height fields.
#pragma once
#include <functional>
#include <vector>

namespace assetgen {

struct Vec3 {
  float x, y, z;
};

class MeshBuilder {
 public:
  std::vector<float> vertices, uvs, normals;

  void triangle(Vec3 a, Vec3 b, Vec3 c, float ua, float va, float ub, float vb, float uc, float vc);
  // Corners counter-clockwise seen from the front; uv (0,0) at a, (1,1) at c, scaled by su, sv.
  void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float su = 1, float sv = 1);
  void box(Vec3 lo, Vec3 hi, float uv_per_unit, bool bottom = false);
  // Upright prism of n sides around (cx, cz) from y0 to y1; walls only, plus a cap when asked.
  void prism(float cx, float cz, float radius, float y0, float y1, int sides, float uv_per_unit, bool cap);
  void cone(float cx, float cz, float radius, float y0, float height, int sides);
  // Height field over [x0, x1] x [z0, z1] with cells of `step`, uv repeating every uv_size units.
  void height_field(float x0, float x1, float z0, float z1, float step, float uv_size,
                    const std::function<float(float, float)>& height);
  // Moves every vertex built so far by the offset.
  void translate(Vec3 offset);
  size_t triangle_count() const { return vertices.size() / 9; }
};

}  // namespace assetgen
