/*
 * Holds a model's objects, materials and named points once a reader has filled them, and provides
 * the operations on them. load picks a reader by the file's extension and reports a failure
 * together with the status the reader left. The readers append to the lists, so clear empties them
 * before another file replaces the data. draw_arrays binds the gl_id that load_textures stored in
 * each material, and release_textures deletes each material's texture from the store it is given.
 */
#include "engine/model/model.h"

#include <GL/gl.h>

#include <algorithm>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"

namespace {

// Linear filtering both ways, and the magenta colour key of model textures.
constexpr int MODEL_TEXTURE_FILTER = 0x1100;
constexpr int MODEL_KEY_R = 255;
constexpr int MODEL_KEY_G = 0;
constexpr int MODEL_KEY_B = 255;
constexpr unsigned char MODEL_KEY_TOLERANCE = 0;

// Divides rather than multiplies; under IEEE floats a zero factor gives infinities or
// not-a-numbers.
void scale_down(Vector3& v, float sx, float sy, float sz) {
  v.x /= sx;
  v.y /= sy;
  v.z /= sz;
}

// Turns one client array on or off for the current object, so an array that is not usable is never
// read.
void set_array(GLenum array, bool enabled) {
  if (enabled)
    glEnableClientState(array);
  else
    glDisableClientState(array);
}

}  // namespace

// draw calls whatever draw_routine points to; the default is draw_arrays.
Model::Model() : draw_routine(&Model::draw_arrays), primitive(GL_TRIANGLES) {}

// status carries the reader's last message into the fatal report.
void Model::load(const std::string& path) {
  const std::string extension = file_extension(path);
  if (extension == "txt") {
    if (!load_text(path)) error_log.report(0, true, true, "Model error(TXT)", status);
  } else if (extension == "qfo") {
    if (!load_binary(path)) error_log.report(0, true, true, "Model error(BIN) " + path + " ", status);
  }
}

void Model::draw_arrays() {
  glEnableClientState(GL_VERTEX_ARRAY);
  for (const MeshObject& object : objects) {
    // A negative declared count counts as 0, and the count drawn is never more than the list
    // holds: 9 declared with 6 stored draws 6.
    const std::size_t declared = static_cast<std::size_t>(std::max(object.vertex_count, 0));
    const std::size_t count = std::min(declared, object.vertices.size());
    // An optional array is used only when it holds an entry for every vertex.
    set_array(GL_TEXTURE_COORD_ARRAY, object.has_uv && object.uvs.size() >= declared);
    set_array(GL_NORMAL_ARRAY, object.has_normals && object.normals.size() >= declared);
    // The texture is bound only for an index inside the list; -1, which readers set when there is
    // no material, leaves the current binding as it is.
    if (!materials.empty() && object.material >= 0 && static_cast<std::size_t>(object.material) < materials.size()) {
      glBindTexture(GL_TEXTURE_2D, materials[object.material].gl_id);
      glEnable(GL_TEXTURE_2D);
    }
    if (alpha_test) glEnable(GL_ALPHA_TEST);
    // The pointers are set even when their arrays are off; GL reads only the arrays that are
    // enabled.
    glNormalPointer(GL_FLOAT, 0, object.normals.data());
    glTexCoordPointer(2, GL_FLOAT, 0, object.uvs.data());
    glVertexPointer(3, GL_FLOAT, 0, object.vertices.data());
    glDrawArrays(primitive, 0, static_cast<GLsizei>(count));
  }
  // Afterwards every client array is off, whatever the last object enabled.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_CULL_FACE);
}

void Model::divide_by(float sx, float sy, float sz) {
  for (MeshObject& object : objects)
    for (Vector3& v : object.vertices) scale_down(v, sx, sy, sz);
  for (ModelPoint& point : points) scale_down(point.position, sx, sy, sz);
}

// The colour key is set again before each texture is added, and load_all runs before the id is
// asked for, so gl_id belongs to a loaded texture.
void Model::load_textures(TextureSource* store) {
  for (ModelMaterial& material : materials) {
    material.filter = MODEL_TEXTURE_FILTER;
    store->set_color_key(MODEL_KEY_R, MODEL_KEY_G, MODEL_KEY_B, MODEL_KEY_TOLERANCE);
    material.texture = store->add_texture(material.texture_path, material.filter, false);
    store->load_all(false);
    material.gl_id = store->gl_id(material.texture);
  }
}

BoundingBox Model::bounding_box() const {
  BoundingBox box;
  // The first vertex seeds both corners, so a model far from the origin does not keep a bound of
  // 0.
  bool first = true;
  for (const MeshObject& object : objects) {
    for (const Vector3& v : object.vertices) {
      if (first) {
        box = {v.x, v.y, v.z, v.x, v.y, v.z};
        first = false;
        continue;
      }
      box.min_x = std::min(box.min_x, v.x);
      box.min_y = std::min(box.min_y, v.y);
      box.min_z = std::min(box.min_z, v.z);
      box.max_x = std::max(box.max_x, v.x);
      box.max_y = std::max(box.max_y, v.y);
      box.max_z = std::max(box.max_z, v.z);
    }
  }
  return box;
}

void Model::release_textures(TextureSource* store) {
  for (const ModelMaterial& material : materials) store->delete_texture(material.texture);
}

void Model::clear() {
  materials.clear();
  objects.clear();
  points.clear();
}

// A linear search; when names repeat, the earliest point wins.
Vector3 Model::find_point(const std::string& name) const {
  for (const ModelPoint& point : points)
    if (point.name == name) return point.position;
  return Vector3(0, 0, 0);
}
