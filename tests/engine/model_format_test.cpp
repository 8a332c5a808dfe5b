// The binary and text model readers, the binary writer, and how they agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/model/model.h"
#include "engine/model/model_stream.h"
#include "engine/model/model_writer.h"
#include "tests/support/test_support.h"

namespace {

std::string le32(std::uint32_t v) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

std::string f32(float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  return le32(bits);
}

std::string floats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) out += f32(v);
  return out;
}

std::string cstr(const char* text) { return std::string(text) + '\0'; }

// The version 3 file written out by hand: one material "m" with
// "Data/Gfx/a.bmp", the point POINT_OHEN at 1, 2, 3, one object with
// material 0 and one face with texture coordinates and normals.
std::string worked_v3_bytes() {
  return std::string("\x1A\xB5\xA6\xF1", 4) + '\x03' + le32(1) + cstr("m") + cstr("Data/Gfx/a.bmp") + le32(1) +
         floats({1, 2, 3}) + cstr("POINT_OHEN") + le32(1) + le32(0) + le32(1) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0}) +
         le32(1) + floats({0, 0, 1, 0, 0, 1}) + le32(1) + floats({0, 0, 1, 0, 0, 1, 0, 0, 1});
}

ModelDescription worked_description() {
  ModelDescription d;
  d.materials.push_back({"m", "Data/Gfx/a.bmp"});
  d.points.push_back({1, 2, 3, "POINT_OHEN"});
  ModelDescription::Object o;
  o.material = 0;
  o.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  o.uvs = {0, 0, 1, 0, 0, 1};
  o.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  d.objects.push_back(o);
  return d;
}

std::vector<float> flat(const std::vector<Vector3>& list) {
  std::vector<float> out;
  for (const auto& v : list) out.insert(out.end(), {v.x, v.y, v.z});
  return out;
}

std::vector<float> flat(const std::vector<Vector2>& list) {
  std::vector<float> out;
  for (const auto& v : list) out.insert(out.end(), {v.x, v.y});
  return out;
}

// Everything a binary reader filled in, for comparing two models.
std::string contents(const Model& model) {
  std::ostringstream out;
  out << model.object_count << " " << model.status << "\n";
  for (const auto& m : model.materials) out << m.name << "|" << m.texture_path << "\n";
  for (const auto& p : model.points)
    out << p.name << " " << p.position.x << " " << p.position.y << " " << p.position.z << "\n";
  for (const auto& o : model.objects) {
    out << o.name << " " << o.material << " " << o.vertex_count << " " << o.has_uv << o.has_normals << ":";
    for (float f : flat(o.vertices)) out << " " << f;
    for (float f : flat(o.uvs)) out << " " << f;
    for (float f : flat(o.normals)) out << " " << f;
    out << "\n";
  }
  return out.str();
}

// Reads the bytes from memory, and as a file too: the file reader, which reads
// the lists straight from the file, must give the same answer and the same model.
bool load_bytes(Model& model, const std::string& bytes) {
  Model from_file = model;
  const bool loaded = model.load_binary_bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  EXPECT_TRUE(test_support::write_file("load_bytes.qfo", bytes));
  EXPECT_EQ(loaded, from_file.load_binary("load_bytes.qfo")) << bytes.size() << " bytes";
  EXPECT_EQ(contents(model), contents(from_file)) << bytes.size() << " bytes";
  return loaded;
}

bool load_text_string(Model& model, const std::string& text) {
  std::istringstream in(text);
  return model.load_text_stream(in);
}

}  // namespace

TEST(ModelFormat, WorkedVersion3BytesAreWrittenAndReadBackExactly) {
  const std::string bytes = worked_v3_bytes();
  ASSERT_EQ(bytes.size(), 169u);
  EXPECT_EQ(encode_model(worked_description(), 3), bytes);

  Model model;
  ASSERT_TRUE(load_bytes(model, bytes));
  ASSERT_EQ(model.materials.size(), 1u);
  EXPECT_EQ(model.materials[0].name, "m");
  EXPECT_EQ(model.materials[0].texture_path, "Data/Gfx/a.bmp");
  EXPECT_EQ(model.materials[0].gl_id, 0u);
  EXPECT_EQ(model.materials[0].texture, -1);
  EXPECT_EQ(model.materials[0].filter, 0);
  ASSERT_EQ(model.points.size(), 1u);
  EXPECT_EQ(model.points[0].name, "POINT_OHEN");
  EXPECT_EQ(flat(std::vector<Vector3>{model.points[0].position}), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(model.object_count, 1);
  ASSERT_EQ(model.objects.size(), 1u);
  const MeshObject& o = model.objects[0];
  EXPECT_EQ(o.name, "binar");
  EXPECT_EQ(o.material, 0);
  EXPECT_EQ(o.vertex_count, 3);
  EXPECT_EQ(flat(o.vertices), worked_description().objects[0].vertices);
  EXPECT_EQ(flat(o.uvs), worked_description().objects[0].uvs);
  EXPECT_EQ(flat(o.normals), worked_description().objects[0].normals);
  EXPECT_TRUE(o.has_uv);
  EXPECT_TRUE(o.has_normals);
  EXPECT_EQ(model.status, "begin");
}

TEST(ModelFormat, WriterAndReaderAgreeForEveryVersion) {
  ModelDescription d = worked_description();
  ModelDescription::Object second;
  second.material = -1;
  second.vertices = {1, 2, 3, 4, 5, 6, 7, 8, 9, -1, -2, -3, -4, -5, -6, -7, -8, -9.5f};
  second.normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};  // no texture coordinates
  d.objects.push_back(second);
  d.materials.push_back({"second", "Data/Gfx/Modely/b.bmp"});
  d.points.push_back({9.3f, -2.7f, 0.1f, "POINT_DYM"});  // every byte of each figure in use

  for (int version : {1, 2, 3}) {
    SCOPED_TRACE(version);
    Model model;
    ASSERT_TRUE(load_bytes(model, encode_model(d, version)));
    EXPECT_EQ(model.materials.size(), version >= 2 ? 2u : 0u);
    ASSERT_EQ(model.points.size(), version == 3 ? 2u : 0u);
    if (version == 3) {
      EXPECT_EQ(model.points[1].name, "POINT_DYM");
      EXPECT_EQ(flat(std::vector<Vector3>{model.points[1].position}), (std::vector<float>{9.3f, -2.7f, 0.1f}));
    }
    ASSERT_EQ(model.objects.size(), 2u);
    EXPECT_EQ(model.objects[0].material, version >= 2 ? 0 : -1);
    EXPECT_EQ(model.objects[1].material, -1);
    EXPECT_EQ(model.objects[1].vertex_count, 6);
    EXPECT_EQ(flat(model.objects[1].vertices), second.vertices);
    EXPECT_FALSE(model.objects[1].has_uv);
    EXPECT_TRUE(model.objects[1].has_normals);
    EXPECT_EQ(flat(model.objects[1].normals), second.normals);
  }
  EXPECT_EQ(encode_model(d, 4), "");
  EXPECT_EQ(encode_model(d, 0), "");
}

TEST(ModelFormat, WriterWritesWholeTrianglesOnly) {
  ModelDescription d;
  ModelDescription::Object o;
  o.vertices = {0, 0, 0, 1, 0, 0, 0, 1, 0, 5, 5};  // one triangle and a stray pair
  o.uvs = {0, 0, 1};                               // less than one triangle
  d.objects.push_back(o);
  Model model;
  ASSERT_TRUE(load_bytes(model, encode_model(d, 2)));
  EXPECT_EQ(model.objects[0].vertex_count, 3);
  EXPECT_FALSE(model.objects[0].has_uv);
}

TEST(ModelFormat, WriterWritesAFileTheLoaderReads) {
  test_support::TempDir dir;
  ASSERT_TRUE(write_model_file("m.qfo", worked_description(), 3));
  EXPECT_EQ(test_support::read_file("m.qfo"), worked_v3_bytes());
  EXPECT_FALSE(write_model_file("no/such/folder/m.qfo", worked_description(), 3));
  Model model;
  EXPECT_TRUE(model.load_binary("m.qfo"));
  EXPECT_EQ(model.objects.size(), 1u);
}

TEST(ModelFormat, EveryTruncationOfAFileFails) {
  const std::string bytes = worked_v3_bytes();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    Model model;
    EXPECT_FALSE(load_bytes(model, bytes.substr(0, length))) << "length " << length;
  }
}

TEST(ModelFormat, BadHeadersAndImpossibleCountsFail) {
  const std::string header = std::string("\x1A\xB5\xA6\xF1", 4);
  const std::string v2 = header + '\x02';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"wrong magic", std::string("\x1A\xB5\xA6\xF2", 4) + '\x03' + worked_v3_bytes().substr(5)},
      {"version 0", header + '\x00' + le32(0)},
      {"version 4", header + '\x04' + worked_v3_bytes().substr(5)},
      {"negative material count", v2 + le32(0xFFFFFFFFu) + le32(0)},
      {"material count beyond the file", v2 + le32(1000) + cstr("m") + cstr("p") + le32(0)},
      {"unterminated material name", v2 + le32(1) + "abc"},
      {"negative object count", v2 + le32(0) + le32(0x80000000u)},
      {"object count beyond the file", v2 + le32(0) + le32(0x7FFFFFFF) + le32(0) + le32(0) + le32(0) + le32(0)},
      {"face count beyond the file", v2 + le32(0) + le32(1) + le32(0) + le32(0x7FFFFFFF) + floats({0, 0, 0})},
      {"negative face count", v2 + le32(0) + le32(1) + le32(0) + le32(0xFFFFFFF0u) + le32(0) + le32(0)},
      {"uv count beyond the file", v2 + le32(0) + le32(1) + le32(0) + le32(0) + le32(1000000) + le32(0)},
      {"normal count beyond the file", v2 + le32(0) + le32(1) + le32(0) + le32(0) + le32(0) + le32(2)},
      {"point count beyond the file", header + '\x03' + le32(0) + le32(0x10000000) + floats({1, 2, 3}) + cstr("P")},
  };
  for (const auto& c : cases) {
    Model model;
    EXPECT_FALSE(load_bytes(model, c.bytes)) << c.what;
    EXPECT_EQ(model.status, "begin") << c.what;
  }
}

TEST(ModelFormat, EmptyCountsAndTrailingBytesAreAccepted) {
  Model model;
  const std::string bytes = std::string("\x1A\xB5\xA6\xF1", 4) + '\x03' + le32(0) + le32(0) + le32(0) + "extra";
  EXPECT_TRUE(load_bytes(model, bytes));
  EXPECT_EQ(model.object_count, 0);
  EXPECT_TRUE(model.objects.empty());
}

TEST(ModelFormat, UnreadableBinaryFileFailsWithoutStatus) {
  test_support::TempDir dir;
  ASSERT_TRUE(std::filesystem::create_directory("folder.qfo"));  // opens, but reports an absurd size
  for (const char* path : {"x.qfo", "folder.qfo"}) {
    Model model;
    EXPECT_FALSE(model.load_binary(path)) << path;
    EXPECT_EQ(model.status, "begin") << path;
  }
}

TEST(ModelFormat, TwoLoadsAppend) {
  ModelDescription first = worked_description();
  ModelDescription second;
  second.materials.push_back({"n", "Data/Gfx/b.bmp"});
  ModelDescription::Object o;
  o.vertices = {7, 7, 7, 8, 8, 8, 9, 9, 9};
  second.objects.push_back(o);
  second.objects.push_back(o);

  Model model;
  ASSERT_TRUE(load_bytes(model, encode_model(first, 3)));
  ASSERT_TRUE(load_bytes(model, encode_model(second, 2)));
  ASSERT_EQ(model.objects.size(), 3u);
  EXPECT_EQ(model.objects[0].vertices[1].x, 1.0f);
  EXPECT_EQ(model.objects[2].vertices[0].x, 7.0f);
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[1].name, "n");
  EXPECT_EQ(model.points.size(), 1u);
  EXPECT_EQ(model.object_count, 2);  // the last file's count
}

// ---- text format ----

namespace {

const char* const TEXT_V11 =
    "Q_Format_object 1.1\n"
    "comment words MATERIAL_COUNT 2\n"
    "NAME \"stone   wall\"  PATCH \"Data/Gfx/Modely/zed.bmp\"\n"
    "NAME \"roof\"tail PATCH \"Data/Gfx/a   b.bmp\"\n"
    "NUM_OBJECT 1\n"
    "OBJECT Castle_1 MATERIAL 1\n"
    "NUM_FACE 1\n"
    "0 0 0\t1 0 0\n0 1 0\n"
    "NUM_FACETEXCOORD 99\n"
    "0 0 1 0 0 1\n"
    "NUM_NORMALS 99\n"
    "0 0 1 0 0 1 0 0 1\n";

}  // namespace

TEST(ModelTextFormat, Version11ReadsMaterialsAndObjects) {
  Model model;
  ASSERT_TRUE(load_text_string(model, TEXT_V11));
  ASSERT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.materials[0].name, "stone wall");
  EXPECT_EQ(model.materials[0].texture_path, "Data/Gfx/Modely/zed.bmp");
  EXPECT_EQ(model.materials[1].name, "roof");
  EXPECT_EQ(model.materials[1].texture_path, "Data/Gfx/a b.bmp");
  EXPECT_EQ(model.object_count, 1);
  ASSERT_EQ(model.objects.size(), 1u);
  const MeshObject& o = model.objects[0];
  EXPECT_EQ(o.name, "Castle_1");
  EXPECT_EQ(o.material, 1);
  EXPECT_EQ(o.vertex_count, 3);
  EXPECT_EQ(flat(o.vertices), (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}));
  EXPECT_EQ(flat(o.uvs), (std::vector<float>{0, 0, 1, 0, 0, 1}));
  EXPECT_EQ(flat(o.normals), (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
  EXPECT_TRUE(o.has_uv);
  EXPECT_TRUE(o.has_normals);
}

TEST(ModelTextFormat, Version10HasNoMaterials) {
  Model model;
  ASSERT_TRUE(load_text_string(model,
                               "Q_Format_object 1.0 NUM_OBJECT 2 "
                               "OBJECT a NUM_FACE 0 NUM_FACETEXCOORD 0 NUM_NORMALS 0 "
                               "OBJECT b MATERIAL 7 NUM_FACE 1 1.5 2.5 -3.25 0 0 0 0 0 0 "
                               "NUM_FACETEXCOORD 1 0 0 0 0 0 0 NUM_NORMALS 1 0 0 0 0 0 0 0 0 0"));
  EXPECT_TRUE(model.materials.empty());
  ASSERT_EQ(model.objects.size(), 2u);
  EXPECT_EQ(model.objects[0].material, -1);
  EXPECT_FALSE(model.objects[0].has_uv);
  EXPECT_EQ(model.objects[1].name, "b");
  EXPECT_EQ(model.objects[1].material, -1);
  EXPECT_EQ(model.objects[1].vertices[0].z, -3.25f);
}

TEST(ModelTextFormat, HeaderFailuresSetTheirStatus) {
  const struct {
    const char* text;
    const char* status;
  } cases[] = {
      {"", "No file format"},
      {"Q_Format_objects 1.1", "No file format"},
      {"object Q_Format_object 1.1", "No file format"},
      {"Q_Format_object 1.2 NUM_OBJECT 0", "Valid version"},
      {"Q_Format_object 2 NUM_OBJECT 0", "Valid version"},
      {"Q_Format_object x NUM_OBJECT 0", "Valid version"},
  };
  for (const auto& c : cases) {
    Model model;
    EXPECT_FALSE(load_text_string(model, c.text)) << c.text;
    EXPECT_EQ(model.status, c.status) << c.text;
  }
}

TEST(ModelTextFormat, MissingFileSetsNoFileLoad) {
  test_support::TempDir dir;
  Model model;
  EXPECT_FALSE(model.load_text("absent.txt"));
  EXPECT_EQ(model.status, "No file laod");
}

TEST(ModelTextFormat, TruncatedOrBrokenFilesFailAndKeepWhatWasComplete) {
  const std::string v11 = TEXT_V11;
  const std::string without_normals = v11.substr(0, v11.find("NUM_NORMALS"));
  const struct {
    const char* what;
    std::string text;
    std::size_t materials;
  } cases[] = {
      {"no NUM_NORMALS", without_normals, 2},
      {"unterminated quoted string", "Q_Format_object 1.1 MATERIAL_COUNT 2 NAME \"a\" PATCH \"b\" NAME \"c d e", 1},
      {"letters where a vertex belongs", "Q_Format_object 1.0 NUM_OBJECT 1 OBJECT a NUM_FACE 1 0 0 zero", 0},
      {"fewer vertices than faces", "Q_Format_object 1.0 NUM_OBJECT 1 OBJECT a NUM_FACE 100000000 1 2 3", 0},
      {"negative face count", "Q_Format_object 1.0 NUM_OBJECT 1 OBJECT a NUM_FACE -1", 0},
      {"face count too large for an int", "Q_Format_object 1.0 NUM_OBJECT 1 OBJECT a NUM_FACE 99999999999", 0},
      {"no NUM_OBJECT", "Q_Format_object 1.1 MATERIAL_COUNT 0", 0},
  };
  for (const auto& c : cases) {
    Model model;
    EXPECT_FALSE(load_text_string(model, c.text)) << c.what;
    EXPECT_EQ(model.materials.size(), c.materials) << c.what;
    EXPECT_TRUE(model.objects.empty()) << c.what;
  }
}

TEST(ModelTextFormat, QuotedStrings) {
  const struct {
    const char* input;
    bool complete;
    const char* text;
  } cases[] = {
      {"\"abc\"", true, "abc"},
      {"\"two    words\"", true, "two words"},
      {"\"a\tb\nc\"", true, "a b c"},
      {"\"abc\"rest more", true, "abc"},
      {"\"\"", true, ""},
      {"xabc\"", true, "abc"},       // the first character is dropped whatever it is
      {"\" lead\"", true, " lead"},  // a word that ends at once is still joined with one blank
      {"\"  \"x\"", true, " "},
      {"\"open end", false, "open end"},
      {"", false, ""},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    std::string text = "old";
    EXPECT_EQ(read_quoted_string(in, text), c.complete) << c.input;
    EXPECT_EQ(text, c.text) << c.input;
  }
}

TEST(ModelTextFormat, SkipToKeywordMatchesWholeWordsOnly) {
  std::istringstream in("NUM_FACES NUM_FACEx NUM_FACE 3");
  ASSERT_TRUE(skip_to_keyword(in, "NUM_FACE"));
  int value = 0;
  in >> value;
  EXPECT_EQ(value, 3);
  EXPECT_FALSE(skip_to_keyword(in, "NUM_FACE"));
}

TEST(ModelFormat, CStringReaderStopsAtTheEnd) {
  const unsigned char bytes[] = {'a', 'b', 0, 'c', 'd'};
  BinaryInput in{bytes, sizeof bytes, 0};
  std::string text;
  ASSERT_TRUE(read_cstring(in, text));
  EXPECT_EQ(text, "ab");
  EXPECT_FALSE(read_cstring(in, text));
  EXPECT_EQ(text, "cd");
  EXPECT_EQ(in.remaining(), 0u);
  std::uint8_t byte = 0;
  EXPECT_FALSE(read_u8(in, byte));
}

namespace {

// The fuzzers start from these files; each must be a whole, valid model so
// that mutations reach every part of the readers.
TEST(ModelFormat, TheFuzzSeedsAreWholeModels) {
  const std::string seeds = std::string(DRAVIK_FIXTURES_DIR) + "/fuzz/";
  const struct {
    const char* file;
    std::size_t objects, materials, points;
  } cases[] = {
      {"model_binary_fuzz/v1_two_objects.qfo", 2, 0, 0},
      {"model_binary_fuzz/v2_material.qfo", 2, 2, 0},
      {"model_binary_fuzz/v3_points.qfo", 1, 1, 2},
      {"model_text_fuzz/v10.txt", 1, 0, 0},
      {"model_text_fuzz/v11.txt", 2, 2, 0},
  };
  for (const auto& c : cases) {
    const std::string path = seeds + c.file;
    Model model;
    const bool binary = path.substr(path.size() - 4) == ".qfo";
    EXPECT_TRUE(binary ? model.load_binary(path) : model.load_text(path)) << c.file;
    EXPECT_EQ(model.objects.size(), c.objects) << c.file;
    EXPECT_EQ(model.materials.size(), c.materials) << c.file;
    EXPECT_EQ(model.points.size(), c.points) << c.file;
    EXPECT_EQ(static_cast<std::size_t>(model.object_count), c.objects) << c.file;
  }
}

}  // namespace
