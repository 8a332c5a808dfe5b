// Model operations that need no GL: loading by extension, scaling, the
// bounding box, named points, clearing, and the texture requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/model/model.h"
#include "engine/model/model_writer.h"
#include "engine/platform/message_box.h"
#include "tests/support/test_support.h"

namespace {

ModelDescription two_object_model() {
  ModelDescription d;
  d.materials.push_back({"wall", "Data/Gfx/wall.bmp"});
  d.materials.push_back({"roof", "Data/Gfx/roof.bmp"});
  d.points.push_back({3, 6, 9, "POINT_OHEN"});
  d.points.push_back({-3, -3, -3, "POINT_OHEN"});
  d.points.push_back({1, 1, 1, "POINT_B"});
  ModelDescription::Object a;
  a.material = 0;
  a.vertices = {-3, 0, 3, 6, -9, 0, 0, 3, 12};
  a.uvs = {0, 0, 1, 0, 0, 1};
  a.normals = {0, 0, 3, 0, 0, 3, 0, 0, 3};
  ModelDescription::Object b;
  b.material = 1;
  b.vertices = {0, 0, 0, 1.5f, 30, -6, 0, 0, 0};
  d.objects = {a, b};
  return d;
}

struct Request {
  std::string file;
  int filter;
  bool extra_flag;
  int key_r, key_g, key_b;
  unsigned char tolerance;
};

// Records what a model asks of its texture store.
class RecordingSource : public TextureSource {
 public:
  std::vector<Request> requests;
  std::vector<std::string> calls;
  std::vector<int> deleted;
  int key_r = 0, key_g = 255, key_b = 0;
  unsigned char tolerance = 9;

  void set_color_key(int r, int g, int b, unsigned char t) override {
    key_r = r;
    key_g = g;
    key_b = b;
    tolerance = t;
  }
  int add_texture(const std::string& file, int filter, bool extra_flag) override {
    requests.push_back({file, filter, extra_flag, key_r, key_g, key_b, tolerance});
    calls.push_back("add " + file);
    return 10 + static_cast<int>(requests.size());
  }
  bool load_all(bool force) override {
    calls.push_back(force ? "load_all forced" : "load_all");
    return true;
  }
  unsigned int gl_id(int handle) override { return static_cast<unsigned>(handle) * 100; }
  void delete_texture(int handle) override { deleted.push_back(handle); }
};

}  // namespace

TEST(ModelObject, ConstructedEmpty) {
  Model model;
  EXPECT_EQ(model.status, "begin");
  EXPECT_TRUE(model.objects.empty() && model.materials.empty() && model.points.empty());
  EXPECT_EQ(model.primitive, 0x0004u);  // GL_TRIANGLES
  EXPECT_TRUE(model.alpha_test);
  EXPECT_TRUE(model.draw_routine == &Model::draw_arrays);
}

TEST(ModelObject, LoadChoosesTheReaderByCaseSensitiveExtension) {
  test_support::TempDir dir;
  ASSERT_TRUE(write_model_file("m.qfo", two_object_model(), 3));
  ASSERT_TRUE(write_model_file("M.QFO", two_object_model(), 3));
  ASSERT_TRUE(test_support::write_file(
      "m.txt", "Q_Format_object 1.0 NUM_OBJECT 1 OBJECT t NUM_FACE 0 NUM_FACETEXCOORD 0 NUM_NORMALS 0\n"));
  const int boxes = platform::message_box_count();
  const struct {
    const char* path;
    std::size_t objects;
  } cases[] = {{"m.qfo", 2}, {"m.txt", 1}, {"M.QFO", 0}, {"X.QFO", 0}, {"x.Txt", 0}, {"m", 0}, {"m.qfo.bak", 0}};
  for (const auto& c : cases) {
    Model model;
    model.load(c.path);
    EXPECT_EQ(model.objects.size(), c.objects) << c.path;
  }
  EXPECT_EQ(platform::message_box_count(), boxes);
}

TEST(ModelObject, FailedLoadsEndTheProgramWithTheirReport) {
  test_support::TempDir dir;
  ASSERT_TRUE(test_support::write_file("bad.txt", "Q_Format_object 1.2\n"));
  ASSERT_TRUE(test_support::write_file("short.qfo", encode_model(two_object_model(), 3).substr(0, 40)));
  ASSERT_TRUE(std::filesystem::create_directory("folder.qfo"));
  ASSERT_TRUE(std::filesystem::create_directory("folder.txt"));
  const struct {
    const char* path;
    const char* line;  // the report in cerr.txt: text, then caption
  } cases[] = {
      {"x.qfo", "  0 :error konec(1) T :begin L :Model error(BIN) x.qfo "},
      {"short.qfo", "  0 :error konec(1) T :begin L :Model error(BIN) short.qfo "},
      {"folder.qfo", "  0 :error konec(1) T :begin L :Model error(BIN) folder.qfo "},
      {"x.txt", "  0 :error konec(1) T :No file laod L :Model error(TXT)"},
      {"folder.txt", "  0 :error konec(1) T :No file laod L :Model error(TXT)"},
      {"bad.txt", "  0 :error konec(1) T :Valid version L :Model error(TXT)"},
  };
  for (const auto& c : cases) {
    std::remove("cerr.txt");
    const auto result = test_support::run_child(test_support::child_program("child_model"), {c.path}, dir.path(),
                                                {{"DRAVIK_MESSAGE_BOX", "ok"}});
    EXPECT_EQ(result.exit_status, 1) << c.path << result.output;
    EXPECT_EQ(result.output.find("objects"), std::string::npos) << c.path;
    const auto lines = test_support::read_lines("cerr.txt");
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << c.path;
  }
}

TEST(ModelObject, DivideByScalesVerticesAndPointsOnly) {
  Model model;
  const std::string bytes = encode_model(two_object_model(), 3);
  ASSERT_TRUE(model.load_binary_bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  const BoundingBox before = model.bounding_box();
  EXPECT_EQ(before.min_x, -3);
  EXPECT_EQ(before.min_y, -9);
  EXPECT_EQ(before.min_z, -6);
  EXPECT_EQ(before.max_x, 6);
  EXPECT_EQ(before.max_y, 30);
  EXPECT_EQ(before.max_z, 12);

  model.divide_by(3, 3, 3);
  const BoundingBox after = model.bounding_box();
  EXPECT_FLOAT_EQ(after.min_x, before.min_x / 3);
  EXPECT_FLOAT_EQ(after.min_y, before.min_y / 3);
  EXPECT_FLOAT_EQ(after.min_z, before.min_z / 3);
  EXPECT_FLOAT_EQ(after.max_x, before.max_x / 3);
  EXPECT_FLOAT_EQ(after.max_y, before.max_y / 3);
  EXPECT_FLOAT_EQ(after.max_z, before.max_z / 3);
  const Vector3 fire = model.find_point("POINT_OHEN");
  EXPECT_FLOAT_EQ(fire.x, 1);
  EXPECT_FLOAT_EQ(fire.y, 2);
  EXPECT_FLOAT_EQ(fire.z, 3);
  EXPECT_EQ(model.objects[0].normals[0].z, 3);  // normals untouched
  EXPECT_EQ(model.objects[0].uvs[1].x, 1);

  model.divide_by(1, 2, 4);
  const Vector3 moved = model.find_point("POINT_B");
  EXPECT_FLOAT_EQ(moved.x, 1.0f / 3);
  EXPECT_FLOAT_EQ(moved.y, 1.0f / 6);
  EXPECT_FLOAT_EQ(moved.z, 1.0f / 12);
}

TEST(ModelObject, FindPointGivesTheFirstExactMatchOrZero) {
  Model model;
  model.points.push_back({Vector3(1, 2, 3), "POINT_OHEN"});
  model.points.push_back({Vector3(4, 5, 6), "POINT_OHEN"});
  EXPECT_EQ(model.find_point("POINT_OHEN").z, 3);
  for (const char* name : {"point_ohen", "POINT_OHEN ", "", "POINT"}) {
    const Vector3 p = model.find_point(name);
    EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0) << name;
  }
  Model empty;
  const Vector3 p = empty.find_point("POINT_OHEN");
  EXPECT_TRUE(p.x == 0 && p.y == 0 && p.z == 0);
}

TEST(ModelObject, BoundingBoxOfAModelWithoutVerticesIsZero) {
  Model model;
  model.objects.push_back(MeshObject());
  const BoundingBox box = model.bounding_box();
  EXPECT_TRUE(box.min_x == 0 && box.min_y == 0 && box.min_z == 0 && box.max_x == 0 && box.max_y == 0 && box.max_z == 0);
  // A single vertex far from the origin is both corners: zero is not a corner.
  MeshObject o;
  o.vertices = {Vector3(5, 6, 7)};
  model.objects.push_back(o);
  const BoundingBox one = model.bounding_box();
  EXPECT_TRUE(one.min_x == 5 && one.max_x == 5 && one.min_y == 6 && one.max_y == 6 && one.min_z == 7 && one.max_z == 7);
}

TEST(ModelObject, ClearThenLoadGivesTheSameLists) {
  test_support::TempDir dir;
  ASSERT_TRUE(write_model_file("m.qfo", two_object_model(), 3));
  Model model;
  model.load("m.qfo");
  model.set_status("kept");
  const auto objects = model.objects.size();
  const auto first_vertex = model.objects[1].vertices[1].y;
  model.clear();
  EXPECT_TRUE(model.objects.empty() && model.materials.empty() && model.points.empty());
  EXPECT_EQ(model.object_count, 2);
  EXPECT_EQ(model.status, "kept");
  model.load("m.qfo");
  EXPECT_EQ(model.objects.size(), objects);
  EXPECT_EQ(model.materials.size(), 2u);
  EXPECT_EQ(model.points.size(), 3u);
  EXPECT_EQ(model.objects[1].vertices[1].y, first_vertex);
}

TEST(ModelObject, LoadTexturesRequestsEachMaterialWithMagentaKey) {
  Model model;
  model.materials.push_back({"a", "Data/Gfx/a.bmp"});
  model.materials.push_back({"b", "Data/Gfx/b.bmp"});
  RecordingSource store;
  model.load_textures(&store);
  ASSERT_EQ(store.requests.size(), 2u);
  for (const Request& r : store.requests) {
    EXPECT_EQ(r.filter, 0x1100);
    EXPECT_FALSE(r.extra_flag);
    EXPECT_EQ(r.key_r, 255);
    EXPECT_EQ(r.key_g, 0);
    EXPECT_EQ(r.key_b, 255);
    EXPECT_EQ(r.tolerance, 0);
  }
  EXPECT_EQ(store.calls,
            (std::vector<std::string>{"add Data/Gfx/a.bmp", "load_all", "add Data/Gfx/b.bmp", "load_all"}));
  EXPECT_EQ(model.materials[0].texture, 11);
  EXPECT_EQ(model.materials[0].gl_id, 1100u);
  EXPECT_EQ(model.materials[1].texture, 12);
  EXPECT_EQ(model.materials[1].gl_id, 1200u);
  EXPECT_EQ(model.materials[1].filter, 0x1100);

  model.release_textures(&store);
  EXPECT_EQ(store.deleted, (std::vector<int>{11, 12}));
  EXPECT_EQ(model.materials[0].texture, 11);  // handle and GL name stay
  EXPECT_EQ(model.materials[0].gl_id, 1100u);
}
