// A static 3D model of the engine's model format: loaded from a binary
// (.qfo) or text (.txt) file, textured through a texture store, scaled once
// and drawn with client vertex arrays.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

#include "engine/model/model_records.h"
#include "engine/model/texture_source.h"

struct BinaryInput;

class Model {
 public:
  using DrawRoutine = void (Model::*)();

  DrawRoutine draw_routine;
  unsigned int primitive;  // GLenum, GL_TRIANGLES
  int object_count = 0;    // declared by the last file read
  std::string status = "begin";
  std::vector<MeshObject> objects;
  std::vector<ModelMaterial> materials;
  std::vector<ModelPoint> points;
  bool alpha_test = true;

  Model();
  ~Model() = default;

  // Loads by extension: "txt" text, "qfo" binary (case-sensitive); any other
  // extension does nothing. A failed load is a fatal report.
  void load(const std::string& path);
  void set_status(const std::string& text) { status = text; }

  void draw() { (this->*draw_routine)(); }
  void draw_arrays();
  // Divides every vertex and point position by the factors.
  void divide_by(float sx, float sy, float sz);
  void load_textures(TextureSource* store);
  // Smallest and largest coordinates of all vertices; all zeros without vertices.
  BoundingBox bounding_box() const;
  void release_textures(TextureSource* store);
  // Empties objects, materials and points; object_count and status stay.
  void clear();
  // Position of the first point of that name, (0, 0, 0) when there is none.
  Vector3 find_point(const std::string& name) const;

  // Readers of the file formats; each appends to the lists. A file that ends
  // early or declares more than it holds gives false.
  bool load_binary(const std::string& path);
  bool load_binary_bytes(const unsigned char* data, std::size_t size);
  bool load_text(const std::string& path);
  bool load_text_stream(std::istream& in);

  bool load_binary_v1(BinaryInput& in);
  bool load_binary_v2(BinaryInput& in);
  bool load_binary_v3(BinaryInput& in);
  bool load_text_v10(std::istream& in);
  bool load_text_v11(std::istream& in);

 private:
  bool load_binary_input(BinaryInput& in);
  bool read_binary_materials(BinaryInput& in);
  bool read_binary_points(BinaryInput& in);
  bool read_binary_objects(BinaryInput& in, bool with_material);
  bool read_text_materials(std::istream& in);
  bool read_text_objects(std::istream& in, bool with_material);
};
