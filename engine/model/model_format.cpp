// The readers of the binary and text model formats.
#include <cstdint>
#include <cstring>
#include <limits>
#include <locale>
#include <sstream>
#include <type_traits>

#include "engine/model/model.h"
#include "engine/model/model_stream.h"
#include "engine/model/model_writer.h"
#include "engine/platform/regular_file.h"

namespace {

// Only versions 1 to 3 reach a reader; any other version byte fails the load.
constexpr std::uint8_t MODEL_VERSION_MIN = 1;
constexpr std::uint8_t MODEL_VERSION_MAX = 3;

// Smallest number of bytes each counted item takes in a binary file, so that
// no count allocates more than the rest of the file can fill.
constexpr std::size_t VERTEX_BYTES = 3 * 4;
constexpr std::size_t UV_BYTES = 2 * 4;
constexpr std::size_t MATERIAL_MIN_BYTES = 2;  // two empty strings
constexpr std::size_t POINT_MIN_BYTES = 3 * 4 + 1;
constexpr std::size_t OBJECT_MIN_BYTES_V1 = 3 * 4;  // F, T, N
constexpr std::size_t OBJECT_MIN_BYTES_V2 = 4 * 4;  // material, F, T, N

// A negative count fails. The product is taken in 64 bits so it cannot wrap; for example, 1000
// materials need at least 2000 bytes left.
bool count_fits(const BinaryInput& in, std::int32_t count, std::size_t item_bytes) {
  return count >= 0 && static_cast<std::uint64_t>(count) * item_bytes <= in.remaining();
}

// A face count followed by 3 entries per face.
bool read_face_count(BinaryInput& in, std::size_t entry_bytes, std::int32_t& faces) {
  // For vertices each face needs 3 entries of 12 bytes, so 10 faces need 360 bytes left.
  return read_i32(in, faces) && count_fits(in, faces, 3 * entry_bytes);
}

// Each list is decoded as one block: one bounds check, and on a little-endian
// host one copy of the file's bytes (which are the floats in memory order)
// straight into the list.
template <typename Vector, int Floats>
bool read_float_list(BinaryInput& in, std::size_t count, std::vector<Vector>& list) {
  static_assert(sizeof(Vector) == Floats * sizeof(float) && std::is_trivially_copyable<Vector>::value,
                "the list is read as packed floats");
  const std::size_t bytes = count * sizeof(Vector);
  // Checked before resize, so a count larger than the input never allocates.
  if (in.remaining() < bytes) return false;
  list.resize(count);
  unsigned char* target = reinterpret_cast<unsigned char*>(list.data());
  if (!read_bytes(in, target, bytes)) return false;
#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
  for (std::size_t i = 0; i < count * Floats; ++i) {
    const float value = little_endian_float(target + 4 * i);
    std::memcpy(target + 4 * i, &value, sizeof value);
  }
#endif
  return true;
}

bool read_vector3_list(BinaryInput& in, std::size_t count, std::vector<Vector3>& list) {
  return read_float_list<Vector3, 3>(in, count, list);
}

bool read_vector2_list(BinaryInput& in, std::size_t count, std::vector<Vector2>& list) {
  return read_float_list<Vector2, 2>(in, count, list);
}

bool read_binary_object(BinaryInput& in, bool with_material, MeshObject& object) {
  // Binary objects carry no name, so each one gets the same fixed name.
  object.name = "binar";
  // -1 means no material, as in version 1; draw_arrays binds no texture for it.
  object.material = -1;
  if (with_material && !read_i32(in, object.material)) return false;
  std::int32_t faces = 0;
  if (!read_face_count(in, VERTEX_BYTES, faces)) return false;
  // Only the first face count sets vertex_count. The texture and normal counts may differ from it,
  // and draw_arrays enables those arrays only when they cover every vertex.
  object.vertex_count = 3 * faces;
  if (!read_vector3_list(in, 3 * static_cast<std::size_t>(faces), object.vertices)) return false;
  // faces is reused: each list has its own face count, with 3 entries per face.
  if (!read_face_count(in, UV_BYTES, faces)) return false;
  if (!read_vector2_list(in, 3 * static_cast<std::size_t>(faces), object.uvs)) return false;
  if (!read_face_count(in, VERTEX_BYTES, faces)) return false;
  if (!read_vector3_list(in, 3 * static_cast<std::size_t>(faces), object.normals)) return false;
  // A list read from a count of 0 is empty, which turns its array off when drawing.
  object.has_uv = !object.uvs.empty();
  object.has_normals = !object.normals.empty();
  return true;
}

// A face count of the text format; 3 per face must still fit an int.
bool read_text_face_count(std::istream& in, int& faces) {
  // The limit keeps 3 * faces from overflowing vertex_count; with a 32-bit int the largest count
  // accepted is 715827882.
  return (in >> faces) && faces >= 0 && faces <= std::numeric_limits<int>::max() / 3;
}

// Text lists grow one entry at a time, so a huge count fails at the first missing number instead
// of allocating everything up front.
bool read_text_vector3_list(std::istream& in, int count, std::vector<Vector3>& list) {
  for (int i = 0; i < count; ++i) {
    Vector3 v;
    if (!(in >> v.x >> v.y >> v.z)) return false;
    list.push_back(v);
  }
  return true;
}

bool read_text_vector2_list(std::istream& in, int count, std::vector<Vector2>& list) {
  for (int i = 0; i < count; ++i) {
    Vector2 v(0, 0);
    if (!(in >> v.x >> v.y)) return false;
    list.push_back(v);
  }
  return true;
}

// The keywords are looked for in this order: OBJECT, then MATERIAL when materials are used, then
// NUM_FACE, NUM_FACETEXCOORD and NUM_NORMALS.
bool read_text_object(std::istream& in, bool with_material, MeshObject& object) {
  object.material = -1;
  if (!skip_to_keyword(in, "OBJECT") || !(in >> object.name)) return false;
  if (with_material && !(skip_to_keyword(in, "MATERIAL") && (in >> object.material))) return false;
  int faces = 0;
  if (!skip_to_keyword(in, "NUM_FACE") || !read_text_face_count(in, faces)) return false;
  object.vertex_count = 3 * faces;
  if (!read_text_vector3_list(in, object.vertex_count, object.vertices)) return false;
  int unused = 0;
  if (!skip_to_keyword(in, "NUM_FACETEXCOORD") || !(in >> unused)) return false;
  // Both the texture and normal lists take vertex_count entries, three per face declared after
  // NUM_FACE.
  if (!read_text_vector2_list(in, object.vertex_count, object.uvs)) return false;
  if (!skip_to_keyword(in, "NUM_NORMALS") || !(in >> unused)) return false;
  if (!read_text_vector3_list(in, object.vertex_count, object.normals)) return false;
  object.has_uv = !object.uvs.empty();
  object.has_normals = !object.normals.empty();
  return true;
}

}  // namespace

// The file is read as it is decoded: each list goes from the file straight
// into place, and the file's size bounds every count as for bytes in memory.
bool Model::load_binary(const std::string& path) {
  std::size_t size = 0;
  std::FILE* file = platform::open_regular_file(path, "rb", &size);
  if (!file) return false;
  BinaryInput in{nullptr, size, 0, file};
  const bool loaded = load_binary_input(in);
  // The file is closed on success and on failure before the result is returned.
  std::fclose(file);
  return loaded;
}

bool Model::load_binary_bytes(const unsigned char* data, std::size_t size) {
  // Reads the same format from bytes already in memory, with no file involved.
  BinaryInput in{data, size, 0};
  return load_binary_input(in);
}

bool Model::load_binary_input(BinaryInput& in) {
  std::uint32_t magic = 0;
  // The magic word comes first, followed by a single version byte.
  if (!read_u32(in, magic) || magic != MODEL_MAGIC) return false;
  std::uint8_t version = 0;
  if (!read_u8(in, version) || version < MODEL_VERSION_MIN || version > MODEL_VERSION_MAX) return false;
  switch (version) {
    case 1: return load_binary_v1(in);
    case 2: return load_binary_v2(in);
    // default can only be version 3, since the range check above admits only 1 to 3.
    default: return load_binary_v3(in);
  }
}

bool Model::load_binary_v1(BinaryInput& in) { return read_binary_objects(in, false); }

// Version 2 adds a material list before the objects; version 3 also places named points between
// the materials and the objects.
bool Model::load_binary_v2(BinaryInput& in) { return read_binary_materials(in) && read_binary_objects(in, true); }

bool Model::load_binary_v3(BinaryInput& in) {
  return read_binary_materials(in) && read_binary_points(in) && read_binary_objects(in, true);
}

bool Model::read_binary_materials(BinaryInput& in) {
  std::int32_t count = 0;
  // Each material takes at least MATERIAL_MIN_BYTES, so a count of 100 needs 200 bytes left.
  if (!read_i32(in, count) || !count_fits(in, count, MATERIAL_MIN_BYTES)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    ModelMaterial material;
    if (!read_cstring(in, material.name) || !read_cstring(in, material.texture_path)) return false;
    materials.push_back(material);
  }
  return true;
}

bool Model::read_binary_points(BinaryInput& in) {
  std::int32_t count = 0;
  // A point is three floats followed by its name, so it takes at least 13 bytes.
  if (!read_i32(in, count) || !count_fits(in, count, POINT_MIN_BYTES)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    ModelPoint point;
    if (!read_f32(in, point.position.x) || !read_f32(in, point.position.y) || !read_f32(in, point.position.z) ||
        !read_cstring(in, point.name))
      return false;
    points.push_back(point);
  }
  return true;
}

bool Model::read_binary_objects(BinaryInput& in, bool with_material) {
  std::int32_t count = 0;
  if (!read_i32(in, count)) return false;
  // object_count records the declared count even when the check below then fails.
  object_count = count;
  if (!count_fits(in, count, with_material ? OBJECT_MIN_BYTES_V2 : OBJECT_MIN_BYTES_V1)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    MeshObject object;
    if (!read_binary_object(in, with_material, object)) return false;
    objects.push_back(std::move(object));
  }
  return true;
}

bool Model::load_text(const std::string& path) {
  std::string text;
  if (!platform::read_regular_file(path, text)) {
    set_status("No file laod");
    return false;
  }
  std::istringstream file(text);
  return load_text_stream(file);
}

bool Model::load_text_stream(std::istream& in) {
  // The classic locale makes numbers read with '.' as the decimal point, whatever the global
  // locale is.
  in.imbue(std::locale::classic());
  std::string word;
  if (!(in >> word) || word != "Q_Format_object") {
    set_status("No file format");
    return false;
  }
  float version = 0;
  // A missing version reads as 0 and falls through to the failure below.
  if (!(in >> version)) version = 0;
  // Exact float comparison: "1.1" and "1.10" both read as the float nearest to 1.1, so they match
  // 1.1f, while "1.11" does not.
  if (version == 1.0f) return load_text_v10(in);
  if (version == 1.1f) return load_text_v11(in);
  set_status("Valid version");
  return false;
}

bool Model::load_text_v10(std::istream& in) { return read_text_objects(in, false); }

bool Model::load_text_v11(std::istream& in) { return read_text_materials(in) && read_text_objects(in, true); }

bool Model::read_text_materials(std::istream& in) {
  int count = 0;
  // A negative count fails; a count of zero is accepted and reads no material.
  if (!skip_to_keyword(in, "MATERIAL_COUNT") || !(in >> count) || count < 0) return false;
  for (int i = 0; i < count; ++i) {
    ModelMaterial material;
    if (!skip_to_keyword(in, "NAME") || !read_quoted_string(in, material.name)) return false;
    if (!skip_to_keyword(in, "PATCH") || !read_quoted_string(in, material.texture_path)) return false;
    materials.push_back(material);
  }
  return true;
}

bool Model::read_text_objects(std::istream& in, bool with_material) {
  int count = 0;
  if (!skip_to_keyword(in, "NUM_OBJECT") || !(in >> count)) return false;
  // The count is stored before its sign is checked, so a negative count is recorded and the load
  // then fails.
  object_count = count;
  if (count < 0) return false;
  for (int i = 0; i < count; ++i) {
    MeshObject object;
    if (!read_text_object(in, with_material, object)) return false;
    objects.push_back(std::move(object));
  }
  return true;
}
