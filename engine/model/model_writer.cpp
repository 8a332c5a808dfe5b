/*
 * Builds the file bytes in a string by appending fixed-size little-endian fields and 0-terminated
 * names, in the order the version calls for. encode_model picks the sections by version, and
 * write_model_file writes the finished string with one fwrite.
 */
#include "engine/model/model_writer.h"

#include <cstdio>
#include <cstring>

namespace {

void put_u32(std::string& out, std::uint32_t value) {
  // Lowest byte first: 0x01020304 is written as 04 03 02 01.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void put_i32(std::string& out, std::int32_t value) { put_u32(out, static_cast<std::uint32_t>(value)); }

void put_f32(std::string& out, float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  put_u32(out, bits);
}

void put_cstring(std::string& out, const std::string& text) {
  out.append(text.c_str());  // stops at an embedded 0 byte
  out.push_back('\0');
}

// One count of triangles followed by their per-vertex values.
void put_face_list(std::string& out, const std::vector<float>& values, std::size_t floats_per_vertex) {
  // Only whole triangles are counted and written. For example, 20 vertex floats at 3 per vertex
  // give 20 / 9 = 2 faces, so 18 floats are written and the last 2 are dropped.
  const std::size_t faces = values.size() / (3 * floats_per_vertex);
  put_i32(out, static_cast<std::int32_t>(faces));
  for (std::size_t i = 0; i < faces * 3 * floats_per_vertex; ++i) put_f32(out, values[i]);
}

void put_materials(std::string& out, const ModelDescription& model) {
  put_i32(out, static_cast<std::int32_t>(model.materials.size()));
  for (const auto& material : model.materials) {
    put_cstring(out, material.name);
    put_cstring(out, material.texture_path);
  }
}

void put_points(std::string& out, const ModelDescription& model) {
  put_i32(out, static_cast<std::int32_t>(model.points.size()));
  for (const auto& point : model.points) {
    put_f32(out, point.x);
    put_f32(out, point.y);
    put_f32(out, point.z);
    put_cstring(out, point.name);
  }
}

void put_objects(std::string& out, const ModelDescription& model, bool with_material) {
  put_i32(out, static_cast<std::int32_t>(model.objects.size()));
  for (const auto& object : model.objects) {
    // Version 1 has no material field, so its face count comes right after the object count.
    if (with_material) put_i32(out, object.material);
    put_face_list(out, object.vertices, 3);
    put_face_list(out, object.uvs, 2);
    put_face_list(out, object.normals, 3);
  }
}

}  // namespace

std::string encode_model(const ModelDescription& model, int version) {
  // Every valid encoding holds at least the magic and version byte, so an empty string can only
  // mean an unknown version.
  if (version < 1 || version > 3) return std::string();
  std::string out;
  put_u32(out, MODEL_MAGIC);
  out.push_back(static_cast<char>(version));
  if (version >= 2) put_materials(out, model);
  if (version == 3) put_points(out, model);
  put_objects(out, model, version >= 2);
  return out;
}

bool write_model_file(const std::string& path, const ModelDescription& model, int version) {
  const std::string bytes = encode_model(model, version);
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose is checked on its own, because flushing the buffered bytes there can still fail. Both
  // results are taken, so the file is closed even after a short write.
  const bool closed = std::fclose(file) == 0;
  return written && closed;
}
