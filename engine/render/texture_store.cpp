#include "engine/render/texture_store.h"

#include <FreeImage.h>
#include <GL/glu.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/core/error_log.h"
#include "engine/core/string_util.h"
#include "engine/platform/clock.h"
#include "engine/platform/regular_file.h"
#include "engine/render/gl_extensions.h"

int texture_store_count = 0;

namespace {

struct ExtensionFormat {
  const char* extension;
  int format;
};

constexpr ExtensionFormat kImageFormats[] = {
    {"bmp", FIF_BMP}, {"jpg", FIF_JPEG}, {"jpeg", FIF_JPEG}, {"tga", FIF_TARGA},
    {"pcx", FIF_PCX}, {"gif", FIF_GIF},  {"ico", FIF_ICO},
};

// Screenshot formats 0 .. 6; any other number saves a JPEG with the library's defaults.
constexpr ScreenshotFormat kScreenshotFormats[] = {
    {FIF_BMP, 0},      {FIF_BMP, 1},      {FIF_JPEG, 0x80},  {FIF_JPEG, 0x100},
    {FIF_JPEG, 0x200}, {FIF_JPEG, 0x400}, {FIF_JPEG, 0x800},
};
constexpr ScreenshotFormat kDefaultScreenshotFormat = {FIF_JPEG, 0};

// key - tolerance <= value <= key + tolerance in one unsigned comparison (no branch).
unsigned outside(int value, int key, int tolerance) {
  return static_cast<unsigned>(value - (key - tolerance)) > static_cast<unsigned>(2 * tolerance);
}

// The colour-key conversion reads three colour bytes per pixel, so every other
// bit depth (paletted, 16-bit, high-colour types) becomes 24-bit first.
FIBITMAP* as_true_colour(FIBITMAP* dib) {
  const unsigned bpp = FreeImage_GetBPP(dib);
  if (FreeImage_GetImageType(dib) == FIT_BITMAP && (bpp == 24 || bpp == 32)) return dib;
  FIBITMAP* converted = FreeImage_ConvertTo24Bits(dib);
  FreeImage_Unload(dib);
  return converted;
}

// The image library's view of an open file. It does not check every read, so
// a picture cut short would load with rows it never read; a read that finds
// no whole item where one was asked for marks the file as cut short.
struct ImageFile {
  std::FILE* file;
  bool cut_short;
};

unsigned DLL_CALLCONV read_file(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  ImageFile* image = static_cast<ImageFile*>(handle);
  const unsigned read = static_cast<unsigned>(std::fread(buffer, size, count, image->file));
  if (read == 0 && size > 0 && count > 0) image->cut_short = true;
  return read;
}
unsigned DLL_CALLCONV write_nothing(void*, unsigned, unsigned, fi_handle) { return 0; }
unsigned DLL_CALLCONV read_nothing(void*, unsigned, unsigned, fi_handle) { return 0; }
unsigned DLL_CALLCONV write_file(void* buffer, unsigned size, unsigned count, fi_handle handle) {
  return static_cast<unsigned>(std::fwrite(buffer, size, count, static_cast<ImageFile*>(handle)->file));
}
int DLL_CALLCONV seek_file(fi_handle handle, long offset, int origin) {
  return std::fseek(static_cast<ImageFile*>(handle)->file, offset, origin);
}
long DLL_CALLCONV tell_file(fi_handle handle) { return std::ftell(static_cast<ImageFile*>(handle)->file); }

// The picture of a regular file; null for a missing or unreadable file, a
// folder, or a file that ends before its picture does.
FIBITMAP* load_image(FREE_IMAGE_FORMAT format, const std::string& path) {
  std::FILE* file = platform::open_regular_file(path, "rb");
  if (!file) return nullptr;
  ImageFile image{file, false};
  FreeImageIO io{read_file, write_nothing, seek_file, tell_file};
  FIBITMAP* dib = FreeImage_LoadFromHandle(format, &io, static_cast<fi_handle>(&image), 0);
  std::fclose(file);
  if (dib && image.cut_short) {
    FreeImage_Unload(dib);
    dib = nullptr;
  }
  return dib;
}

// The picture in a regular file only: the library would open a FIFO in its
// place too, and block the game once the FIFO's buffer is full.
bool save_image(FREE_IMAGE_FORMAT format, FIBITMAP* bitmap, const std::string& path, int flags) {
  std::FILE* file = platform::create_regular_file(path, "wb");
  if (!file) return false;
  ImageFile image{file, false};
  FreeImageIO io{read_nothing, write_file, seek_file, tell_file};
  const bool saved =
      FreeImage_SaveToHandle(format, bitmap, &io, static_cast<fi_handle>(&image), flags) != 0 && std::ferror(file) == 0;
  return std::fclose(file) == 0 && saved;
}

}  // namespace

TextureFilters texture_filters_for(int filter) {
  TextureFilters filters;
  if (filter & TEX_MIN_NEAREST) filters.min_filter = GL_NEAREST;
  if (filter & TEX_MAG_NEAREST) filters.mag_filter = GL_NEAREST;
  if (filter & TEX_MIN_LINEAR) filters.min_filter = GL_LINEAR;
  if (filter & TEX_MAG_LINEAR) filters.mag_filter = GL_LINEAR;
  if (filter & TEX_MIPMAP_NEAREST) {
    filters.min_filter = GL_NEAREST_MIPMAP_NEAREST;
    filters.mipmaps = true;
  }
  if ((filter & TEX_TRILINEAR) == TEX_TRILINEAR) {
    filters.min_filter = GL_LINEAR_MIPMAP_LINEAR;
    filters.mipmaps = true;
  }
  return filters;
}

int image_format_for(const std::string& lower_extension) {
  for (const ExtensionFormat& entry : kImageFormats)
    if (lower_extension == entry.extension) return entry.format;
  return -1;
}

ScreenshotFormat screenshot_format_for(int format) {
  const int count = static_cast<int>(sizeof(kScreenshotFormats) / sizeof(kScreenshotFormats[0]));
  return format >= 0 && format < count ? kScreenshotFormats[format] : kDefaultScreenshotFormat;
}

int nearest_power_of_two(int n) {
  constexpr int kLargestPower = 1 << 30;  // the largest power of two an int holds
  if (n < 1) return 0;
  if (n == 1) return 1;
  if ((n & (n - 1)) == 0) return 0;
  if (n > kLargestPower) return kLargestPower;
  int p = 2;
  while (p < n) p *= 2;
  return p - n < n - p / 2 ? p : p / 2;
}

namespace {

// Pixels are packed into 32-bit words with the first byte lowest.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the pixel words assume little-endian order");

// One 32-bit store per pixel: red, green, blue, then alpha 0 for a keyed pixel, 255 otherwise.
void store_pixel(unsigned char* rgba, unsigned red, unsigned green, unsigned blue, unsigned differs) {
  const std::uint32_t pixel = red | green << 8 | blue << 16 | (0u - differs) << 24;
  std::memcpy(rgba, &pixel, 4);
}

// The usual case, an exact key: each pixel is read as one word (blue, green,
// red in its low three bytes), compared at once and byte-swapped into red,
// green, blue. The step is a constant, so the loop compiles tight. The last
// pixel of the row is left to the caller, so no read passes the row's end.
template <int Step>
int key_row_exact(const unsigned char* source, int width, std::uint32_t key_word, unsigned char* rgba) {
  int x = 0;
  for (; x + 1 < width; ++x) {
    std::uint32_t word;
    std::memcpy(&word, source + static_cast<std::ptrdiff_t>(x) * Step, 4);
    word &= 0xFFFFFFu;
    const std::uint32_t pixel = (__builtin_bswap32(word) >> 8) | (word == key_word ? 0u : 0xFF000000u);
    std::memcpy(rgba + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
  }
  return x;
}

// Pixels done by the exact-key loop for the 24- and 32-bit steps; 0 leaves the row to the general loop.
int key_row_fast(const unsigned char* source, int pixel_step, int width, const ColorKey& key, unsigned char* rgba) {
  // Keys outside 0 .. 255 never match a byte exactly, which the word compare would get wrong.
  const bool byte_key = (key.r | key.g | key.b) >= 0 && key.r < 256 && key.g < 256 && key.b < 256;
  if (key.tolerance != 0 || !byte_key) return 0;
  const std::uint32_t key_word = static_cast<std::uint32_t>(key.b) | static_cast<std::uint32_t>(key.g) << 8 |
                                 static_cast<std::uint32_t>(key.r) << 16;
  if (pixel_step == 3) return key_row_exact<3>(source, width, key_word, rgba);
  if (pixel_step == 4) return key_row_exact<4>(source, width, key_word, rgba);
  return 0;
}

}  // namespace

void key_row_to_rgba(const unsigned char* source, int pixel_step, int width, const ColorKey& key, unsigned char* rgba) {
  const int t = key.tolerance;
  const int done = key_row_fast(source, pixel_step, width, key, rgba);
  source += static_cast<std::ptrdiff_t>(done) * pixel_step;
  rgba += static_cast<std::ptrdiff_t>(done) * 4;
  for (int x = done; x < width; ++x, source += pixel_step, rgba += 4) {
    const int blue = source[0];
    const int green = source[1];
    const int red = source[2];
    const unsigned differs = outside(red, key.r, t) | outside(green, key.g, t) | outside(blue, key.b, t);
    store_pixel(rgba, static_cast<unsigned>(red), static_cast<unsigned>(green), static_cast<unsigned>(blue), differs);
  }
}

TextureStore::TextureStore() {
  log.open(format_string("GfxLog%d.txt", texture_store_count).c_str());
  ++texture_store_count;
}

TextureStore::~TextureStore() {
  delete_all();
  log.close();
}

int TextureStore::add_texture(const std::string& file, int filter, bool /*extra_flag*/) {
  if (file.empty()) return -1;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].used && entries[i].file_name == file) return static_cast<int>(i);
  TextureEntry entry;
  entry.used = true;
  entry.file_name = file;
  entry.filter = filter;
  entry.key_r = key_r;
  entry.key_g = key_g;
  entry.key_b = key_b;
  entry.key_tolerance = key_tolerance;
  entries.push_back(entry);
  return next_handle++;
}

unsigned char* ScratchBuffer::room(std::size_t bytes) {
  if (bytes > capacity) {
    data.reset(new unsigned char[bytes]);
    capacity = bytes;
  }
  return data.get();
}

bool TextureStore::load_all(bool force) {
  if (force) delete_all();
  for (TextureEntry& entry : entries)
    if (entry.used && !entry.loaded) load_entry(entry);
  return true;
}

void TextureStore::load_entry(TextureEntry& entry) {
  const std::uint32_t start = platform::time_get_time();
  entry.loaded = true;
  const std::string extension = lower_case(extension_of(entry.file_name));
  log.write_line("--------------------------------");

  const int format = image_format_for(extension);
  if (format < 0) {
    const std::string text =
        format_string("Neznámá přípona u souboru \"%s\", pripona : %s", entry.file_name.c_str(), extension.c_str());
    log.write_line(text);
    error_log.report(1, true, true, "Error - nejde nacist soubor", text);
    return;
  }

  FIBITMAP* dib = load_image(static_cast<FREE_IMAGE_FORMAT>(format), entry.file_name);
  if (dib) dib = as_true_colour(dib);
  if (!dib) {
    error_log.report(1, true, true, "Error - nemuze najit soubor",
                     format_string("Soubor %s nenalezen", entry.file_name.c_str()));
    return;
  }

  const int width = static_cast<int>(FreeImage_GetWidth(dib));
  const int height = static_cast<int>(FreeImage_GetHeight(dib));
  const int pixel_step = width > 0 ? static_cast<int>(FreeImage_GetLine(dib)) / width : 0;
  unsigned char* rgba = rgba_pixels.room(static_cast<std::size_t>(width) * height * 4);
  const ColorKey key{entry.key_r, entry.key_g, entry.key_b, entry.key_tolerance};
  for (int y = 0; y < height; ++y)  // scanline 0 is the bottom row: the texture's first row
    key_row_to_rgba(FreeImage_GetScanLine(dib, y), pixel_step, width, key,
                    rgba + static_cast<std::size_t>(y) * width * 4);

  total_bytes += width * height * 4;
  log.write_line(format_string("Image Name : %s", entry.file_name.c_str()));
  log.write_line(format_string("Image Memory : %f kb", width * height * 4 * 0.001));

  entry.gl_id = create_gl_texture(width, height, 32, rgba, entry.filter);
  log.write_line(format_string("Image Id : %d ", static_cast<int>(entry.gl_id)));

  const float seconds = static_cast<float>((platform::time_get_time() - start) * 0.001);
  log.write_line(format_string("Image loading : %fs ", seconds));
  total_load_seconds += seconds;
  FreeImage_Unload(dib);
}

GLuint TextureStore::create_gl_texture(int width, int height, int bpp, const unsigned char* rgba, int filter) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  const TextureFilters filters = texture_filters_for(filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters.min_filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters.mag_filter);
  if (anisotropy > 0.0f) set_texture_anisotropy(0, anisotropy);

  int target_width = nearest_power_of_two(width);
  int target_height = nearest_power_of_two(height);
  const bool scaled = target_width != 0 || target_height != 0;
  const unsigned char* upload = rgba;
  int upload_width = width;
  int upload_height = height;
  if (scaled) {
    if (target_width == 0) target_width = width;
    if (target_height == 0) target_height = height;
    unsigned char* scaled = scaled_pixels.room(static_cast<std::size_t>(target_width) * target_height * 4);
    gluScaleImage(GL_RGBA, width, height, GL_UNSIGNED_BYTE, rgba, target_width, target_height, GL_UNSIGNED_BYTE,
                  scaled);
    upload = scaled;
    upload_width = target_width;
    upload_height = target_height;
  }

  if (filters.mipmaps)
    gluBuild2DMipmaps(GL_TEXTURE_2D, 4, upload_width, upload_height, GL_RGBA, GL_UNSIGNED_BYTE, upload);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, 4, upload_width, upload_height, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload);

  log.write_line(format_string(" Width : %d \n Height : %d \n Bpp : %d \n Filter : %#x", width, height, bpp, filter));
  if (scaled) log.write_line(format_string(" ScaleW : %d\n ScaleH : %d", target_width, target_height));
  return name;
}

GLuint TextureStore::gl_id(int handle) {
  if (handle < 0 || handle >= static_cast<int>(entries.size())) return 0;
  return entries[handle].gl_id;
}

void TextureStore::set_gl_id_for_test(int handle, GLuint name) {
  if (handle < 0 || handle >= static_cast<int>(entries.size())) return;
  entries[handle].gl_id = name;
  entries[handle].loaded = true;
}

// A released entry's name may already belong to a newer texture, so it is
// deleted only once.
void TextureStore::delete_texture(int handle) {
  if (handle < 0 || handle >= static_cast<int>(entries.size())) return;
  TextureEntry& entry = entries[handle];
  log.write_line(format_string("Delete texture s id : %d ", static_cast<int>(entry.gl_id)));
  if (!entry.used) return;
  entry.used = false;
  glDeleteTextures(1, &entry.gl_id);
}

void TextureStore::delete_all() {
  log.write_line(format_string(" !!! Delete All(%d) Texture !!! ", static_cast<int>(entries.size())));
  for (TextureEntry& entry : entries)
    if (entry.used && entry.gl_id != 0) glDeleteTextures(1, &entry.gl_id);
  log.write_line(format_string(" Complet memory : %f kb", total_bytes * 0.001));
  log.write_line(format_string("Complet time loading: %fs ", total_load_seconds));
  entries.clear();
  total_bytes = 0;
  next_handle = 0;
}

bool TextureStore::save_screenshot(const std::string& file, int width, int height, int format) {
  FIBITMAP* bitmap = width > 0 && height > 0 ? FreeImage_Allocate(width, height, 24, 0, 0, 0) : nullptr;
  if (!bitmap) {
    error_log.report(5, false, false, file, "Nepodařilo se uložit ScreenShot.");
    return false;
  }
  // Each read row is padded to the pack alignment (4 unless a caller changed it).
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  const int row_bytes = (width * 3 + alignment - 1) / alignment * alignment;
  std::vector<unsigned char> pixels(static_cast<std::size_t>(row_bytes) * height);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());

  const int step = static_cast<int>(FreeImage_GetLine(bitmap) / FreeImage_GetWidth(bitmap));
  for (int y = 0; y < height; ++y) {  // read row 0 is the bottom of the screen, like scanline 0
    const unsigned char* source = pixels.data() + static_cast<std::size_t>(y) * row_bytes;
    unsigned char* target = FreeImage_GetScanLine(bitmap, y);
    for (int x = 0; x < width; ++x, source += 3, target += step) {
      target[FI_RGBA_RED] = source[0];
      target[FI_RGBA_GREEN] = source[1];
      target[FI_RGBA_BLUE] = source[2];
    }
  }
  pixels.clear();

  const ScreenshotFormat type = screenshot_format_for(format);
  const bool saved = save_image(static_cast<FREE_IMAGE_FORMAT>(type.file_type), bitmap, file, type.save_flags);
  if (saved)
    log.write_line(format_string("## Save image screenshot : %s ", file.c_str()));
  else
    error_log.report(5, false, false, file, "Nepodařilo se uložit ScreenShot.");
  FreeImage_Unload(bitmap);
  return saved;
}

void TextureStore::set_color_key(int r, int g, int b, unsigned char tolerance) {
  key_r = r;
  key_g = g;
  key_b = b;
  key_tolerance = tolerance;
}

std::string TextureStore::extension_of(const std::string& file) { return file_extension(file); }
