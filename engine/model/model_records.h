// The records a model file fills: meshes, materials, named points, and the
// box that bounds a model's vertices.
#pragma once

#include <string>
#include <vector>

#include "engine/core/vector.h"

// A triangle mesh: vertex i of face f is entry 3f + i of each list.
struct MeshObject {
  std::string name;
  int vertex_count = 0;  // 3 per face
  std::vector<Vector3> vertices;
  std::vector<Vector2> uvs;
  std::vector<Vector3> normals;
  int material = -1;         // index into the model's materials, -1 for none
  bool has_uv = false;       // uvs not empty
  bool has_normals = false;  // normals not empty
};

struct ModelMaterial {
  std::string name;
  std::string texture_path;
  // Filled by Model::load_textures.
  unsigned int gl_id = 0;
  int texture = -1;
  int filter = 0;
};

struct ModelPoint {
  Vector3 position;
  std::string name;
};

struct BoundingBox {
  float min_x = 0, min_y = 0, min_z = 0;
  float max_x = 0, max_y = 0, max_z = 0;
};
