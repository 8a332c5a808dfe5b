// TextureStore::load_all of 50 BMP files of 512 x 512, beside a bare loop that
// does the same work without the store: decodes the files with FreeImage,
// converts them to RGBA with the colour key and uploads them as the store does.
// Needs a display (run under xvfb-run or tests/run-with-display.sh); the files
// go to a temporary folder. The ratio of the median times is printed last.
#include <FreeImage.h>
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/median_ratio_reporter.h"
#include "engine/render/texture_store.h"

namespace {

constexpr int kFiles = 50;
constexpr int kSide = 512;

std::vector<std::string> file_names;

// A made-up picture per file, with some pure-green key pixels in it.
void write_files() {
  for (int i = 0; i < kFiles; ++i) {
    FIBITMAP* bitmap = FreeImage_Allocate(kSide, kSide, 24, 0, 0, 0);
    for (int y = 0; y < kSide; ++y) {
      BYTE* line = FreeImage_GetScanLine(bitmap, y);
      for (int x = 0; x < kSide; ++x) {
        const bool key = ((x / 16) + (y / 16) + i) % 7 == 0;
        line[3 * x + FI_RGBA_RED] = key ? 0 : static_cast<BYTE>(x + i);
        line[3 * x + FI_RGBA_GREEN] = key ? 255 : static_cast<BYTE>(y);
        line[3 * x + FI_RGBA_BLUE] = key ? 0 : static_cast<BYTE>(x ^ y);
      }
    }
    const std::string name = "Data/Gfx/bench" + std::to_string(i) + ".bmp";
    FreeImage_Save(FIF_BMP, bitmap, name.c_str(), 0);
    FreeImage_Unload(bitmap);
    file_names.push_back(name);
  }
}

void BM_TextureStoreLoadAll(benchmark::State& state) {
  TextureStore store;
  for (auto _ : state) {
    for (const std::string& name : file_names) store.add_texture(name, TEX_MIN_LINEAR | TEX_MAG_LINEAR, false);
    store.load_all(false);
    glFinish();
    state.PauseTiming();
    store.delete_all();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_TextureStoreLoadAll)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BENCH_REPETITIONS)
    ->ReportAggregatesOnly(true);

// The store's own work done bare: decode, turn the blue-green-red pixels into
// red-green-blue-alpha with the exact green key (the store's row conversion),
// upload as internal format 4. One buffer serves every picture.
void BM_BareDecodeAndUpload(benchmark::State& state) {
  std::vector<GLuint> names(kFiles);
  std::vector<unsigned char> rgba(static_cast<std::size_t>(kSide) * kSide * 4);
  const ColorKey green_key{0, 255, 0, 0};
  for (auto _ : state) {
    for (int i = 0; i < kFiles; ++i) {
      FIBITMAP* bitmap = FreeImage_Load(FIF_BMP, file_names[i].c_str(), 0);
      const int width = static_cast<int>(FreeImage_GetWidth(bitmap));
      const int height = static_cast<int>(FreeImage_GetHeight(bitmap));
      for (int y = 0; y < height; ++y)
        key_row_to_rgba(FreeImage_GetScanLine(bitmap, y), 3, width, green_key,
                        rgba.data() + static_cast<std::size_t>(y) * width * 4);
      glGenTextures(1, &names[i]);
      glBindTexture(GL_TEXTURE_2D, names[i]);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      FreeImage_Unload(bitmap);
    }
    glFinish();
    state.PauseTiming();
    glDeleteTextures(kFiles, names.data());
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}
BENCHMARK(BM_BareDecodeAndUpload)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(BENCH_REPETITIONS)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  char folder[] = "/tmp/texture_bench_XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) return 1;
  mkdir("Data", 0755);
  mkdir("Data/Log", 0755);
  mkdir("Data/Gfx", 0755);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
    return 1;
  }
  write_files();
  benchmark::Initialize(&argc, argv);
  MedianRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  reporter.print_ratio("TextureStore::load_all / bare loop", "BM_TextureStoreLoadAll", "BM_BareDecodeAndUpload");
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  for (const std::string& name : file_names) std::remove(name.c_str());
  std::system((std::string("rm -rf ") + folder).c_str());
  return 0;
}
