// Loading a 20,000-triangle binary model with Model::load, beside reading the
// same bytes into memory with one fread (the bare cost of the file).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/model/model.h"
#include "engine/model/model_writer.h"

namespace {

constexpr int TRIANGLES = 20000;
constexpr int OBJECTS = 4;
const char* const MODEL_PATH = "model_load_bench.qfo";

// A model of OBJECTS meshes that hold TRIANGLES triangles in all, with
// texture coordinates and normals, written once.
long write_bench_model() {
  ModelDescription d;
  d.materials.push_back({"m", "Data/Gfx/a.bmp"});
  d.points.push_back({1, 2, 3, "POINT_OHEN"});
  for (int o = 0; o < OBJECTS; ++o) {
    ModelDescription::Object object;
    object.material = 0;
    for (int t = 0; t < TRIANGLES / OBJECTS; ++t) {
      for (int v = 0; v < 3; ++v) {
        const float f = static_cast<float>(t * 3 + v);
        object.vertices.insert(object.vertices.end(), {f, f * 0.5f, -f});
        object.uvs.insert(object.uvs.end(), {f / 100, 1 - f / 100});
        object.normals.insert(object.normals.end(), {0, 1, 0});
      }
    }
    d.objects.push_back(object);
  }
  write_model_file(MODEL_PATH, d, 3);
  return static_cast<long>(encode_model(d, 3).size());
}

const long model_bytes = write_bench_model();

void BM_ModelLoad(benchmark::State& state) {
  for (auto _ : state) {
    Model model;
    model.load(MODEL_PATH);
    benchmark::DoNotOptimize(model.objects.data());
  }
  state.SetBytesProcessed(state.iterations() * model_bytes);
}
BENCHMARK(BM_ModelLoad);

void BM_FreadSameBytes(benchmark::State& state) {
  std::vector<unsigned char> buffer(static_cast<std::size_t>(model_bytes));
  for (auto _ : state) {
    std::FILE* file = std::fopen(MODEL_PATH, "rb");
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    std::fclose(file);
    benchmark::DoNotOptimize(got);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(state.iterations() * model_bytes);
}
BENCHMARK(BM_FreadSameBytes);

}  // namespace

BENCHMARK_MAIN();
