// Loading a 20,000-triangle binary model with Model::load, beside reading the
// same bytes into memory with one fread (the bare cost of the file). The
// file goes to a temporary folder, removed at the end; the ratio of the two
// median times is printed last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bench/median_ratio_reporter.h"
#include "engine/model/model.h"
#include "engine/model/model_writer.h"

namespace {

constexpr int TRIANGLES = 20000;
constexpr int OBJECTS = 4;
const char* const MODEL_PATH = "model_load_bench.qfo";

// A model of OBJECTS meshes that hold TRIANGLES triangles in all, with
// texture coordinates and normals, written once; 0 when it cannot be written.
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
  if (!write_model_file(MODEL_PATH, d, 3)) return 0;
  return static_cast<long>(encode_model(d, 3).size());
}

long model_bytes = 0;

void BM_ModelLoad(benchmark::State& state) {
  for (auto _ : state) {
    Model model;
    model.load(MODEL_PATH);
    benchmark::DoNotOptimize(model.objects.data());
  }
  state.SetBytesProcessed(state.iterations() * model_bytes);
}
BENCHMARK(BM_ModelLoad)->Repetitions(BENCH_REPETITIONS)->ReportAggregatesOnly(true);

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
BENCHMARK(BM_FreadSameBytes)->Repetitions(BENCH_REPETITIONS)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path start = std::filesystem::current_path(error);
  std::string folder = (std::filesystem::temp_directory_path(error) / "model_bench_XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  std::filesystem::current_path(folder, error);
  model_bytes = error ? 0 : write_bench_model();
  if (model_bytes > 0) {
    benchmark::Initialize(&argc, argv);
    MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Model::load / fread", "BM_ModelLoad", "BM_FreadSameBytes");
  } else {
    std::fprintf(stderr, "cannot write %s in %s\n", MODEL_PATH, folder.c_str());
  }
  std::filesystem::current_path(start, error);
  std::filesystem::remove_all(folder, error);
  return model_bytes > 0 ? 0 : 1;
}
