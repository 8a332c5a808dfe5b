/*
 * Collects a triangle list without indices in three parallel flat arrays: positions, uvs and
 * normals. triangle appends three positions, one face normal repeated for each corner and three uv
 * pairs. quad, box, prism, cone and height_field all reduce to triangle calls. translate moves
 * only the vertices already present, so call it after the shapes it should move and before those
 * it should not; normals are left as they are.
 */
#include "tools/assetgen/mesh_builder.h"

#include <cmath>

namespace assetgen {

namespace {

Vec3 sub(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 cross(Vec3 a, Vec3 b) { return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 unit(Vec3 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // A degenerate vector gets the up normal (0,1,0) instead of a division by zero.
  return l > 0 ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{0, 1, 0};
}

}  // namespace

void MeshBuilder::triangle(Vec3 a, Vec3 b, Vec3 c, float ua, float va, float ub, float vb, float uc, float vc) {
  // The normal comes from (b - a) x (c - a), so corners given counter-clockwise from the front
  // give a normal pointing to the front.
  Vec3 n = unit(cross(sub(b, a), sub(c, a)));
  for (Vec3 p : {a, b, c}) {
    vertices.insert(vertices.end(), {p.x, p.y, p.z});
    normals.insert(normals.end(), {n.x, n.y, n.z});
  }
  uvs.insert(uvs.end(), {ua, va, ub, vb, uc, vc});
}

void MeshBuilder::translate(Vec3 offset) {
  for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
    vertices[i] += offset.x;
    vertices[i + 1] += offset.y;
    vertices[i + 2] += offset.z;
  }
}

void MeshBuilder::quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, float su, float sv) {
  // The uvs run a (0,0), b (su,0), c (su,sv), d (0,sv), split along the diagonal a-c.
  triangle(a, b, c, 0, 0, su, 0, su, sv);
  triangle(a, c, d, 0, 0, su, sv, 0, sv);
}

void MeshBuilder::box(Vec3 lo, Vec3 hi, float k, bool bottom) {
  // Each face's uv range is its edge length times k, so texture density stays even: a box 2 units
  // wide with k 0.5 gets a u range of 1.
  float w = (hi.x - lo.x) * k, h = (hi.y - lo.y) * k, d = (hi.z - lo.z) * k;
  quad({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, w, h);  // front +z
  quad({hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, w, h);  // back
  quad({hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, d, h);  // +x
  quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, d, h);  // -x
  quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, w, d);  // top
  // The bottom is left out unless asked for, so by default a box has five faces.
  if (bottom) quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, w, d);
}

void MeshBuilder::prism(float cx, float cz, float r, float y0, float y1, int n, float k, bool cap) {
  // The wall width is the chord 2r sin(pi/n); four sides of radius 1 give 1.414 before scaling by
  // k.
  float side = 2 * r * std::sin(static_cast<float>(M_PI) / n) * k;
  for (int i = 0; i < n; ++i) {
    // Angles run from +z toward +x, because x takes the sine and z the cosine.
    float a0 = 2 * static_cast<float>(M_PI) * i / n, a1 = 2 * static_cast<float>(M_PI) * (i + 1) / n;
    Vec3 p0{cx + r * std::sin(a0), y0, cz + r * std::cos(a0)}, p1{cx + r * std::sin(a1), y0, cz + r * std::cos(a1)};
    quad(p0, p1, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, side, (y1 - y0) * k);
    if (cap) {
      Vec3 c{cx, y1, cz};
      // The cap is a fan of n triangles to the centre, with fixed uvs that are not scaled by k.
      triangle({p0.x, y1, p0.z}, {p1.x, y1, p1.z}, c, 0, 0, 1, 0, 0.5f, 1);
    }
  }
}

void MeshBuilder::cone(float cx, float cz, float r, float y0, float h, int n) {
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * static_cast<float>(M_PI) * i / n, a1 = 2 * static_cast<float>(M_PI) * (i + 1) / n;
    Vec3 p0{cx + r * std::sin(a0), y0, cz + r * std::cos(a0)}, p1{cx + r * std::sin(a1), y0, cz + r * std::cos(a1)};
    // Only the slanted sides are built, with no base, and each uses the same fixed uvs.
    triangle(p0, p1, {cx, y0 + h, cz}, 0, 0, 1, 0, 0.5f, 1);
  }
}

void MeshBuilder::height_field(float x0, float x1, float z0, float z1, float step, float uv_size,
                               const std::function<float(float, float)>& height) {
  // Cell counts are rounded, so a range that is not a whole number of steps is not covered
  // exactly: 10 / 3 gives 3 cells spanning 9 units.
  int nx = static_cast<int>(std::round((x1 - x0) / step)), nz = static_cast<int>(std::round((z1 - z0) / step));
  auto at = [&](int i, int j) {
    float x = x0 + i * step, z = z0 + j * step;
    return Vec3{x, height(x, z), z};
  };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      Vec3 a = at(i, j + 1), b = at(i + 1, j + 1), c = at(i + 1, j), d = at(i, j);
      // The uvs come from world position, so height fields built side by side tile without a seam;
      // v is the negated z.
      auto u = [&](Vec3 p) { return p.x / uv_size; };
      auto v = [&](Vec3 p) { return -p.z / uv_size; };
      triangle(a, b, c, u(a), v(a), u(b), v(b), u(c), v(c));
      triangle(a, c, d, u(a), v(a), u(c), v(c), u(d), v(d));
    }
}

}  // namespace assetgen
