// SPDX-License-Identifier: MIT
// The picture codec behind host/scene/pictures.h, on SDL2_image (no video subsystem needed).
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "host/base/log.h"
#include "host/scene/pictures.h"

namespace host {

namespace {

// A signature check alone; DecodePicture rejects other formats here so that it can log a separate
// reason before the header is parsed.
bool LooksLikePngOrJpeg(std::span<const std::uint8_t> b) {
  static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() >= 8 && std::memcmp(b.data(), png, 8) == 0) return true;
  return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

std::string SizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// A write-only RWops that appends to a vector.
struct Sink {
  // Borrowed: the vector belongs to Encode and must outlive the RWops.
  std::vector<std::uint8_t>* out;
};
// SDL counts written objects, not bytes, so returning num reports full success: size 1, num 512
// appends 512 bytes and returns 512.
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t num) {
  auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
  auto* p = static_cast<const std::uint8_t*>(data);
  s->out->insert(s->out->end(), p, p + size * num);
  return num;
}
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  auto* s = static_cast<Sink*>(rw->hidden.unknown.data1);
  // Encoders only ask where they are.
  if (whence == RW_SEEK_CUR && offset == 0) return static_cast<Sint64>(s->out->size());
  // Writes only append, so the current position and the end are both the number of bytes written
  // so far.
  if (whence == RW_SEEK_END && offset == 0) return static_cast<Sint64>(s->out->size());
  return -1;
}
Sint64 SinkSize(SDL_RWops* rw) { return static_cast<Sint64>(static_cast<Sink*>(rw->hidden.unknown.data1)->out->size()); }
// Frees the RWops itself and leaves the output alone, since Encode still returns that vector.
int SinkClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

// Shared by both encoders. save returns 0 on success; any failure is logged under the name in what
// and gives an empty vector.
template <class Save>
std::vector<std::uint8_t> Encode(const Texture& t, Save save, const char* what) {
  std::vector<std::uint8_t> out;
  if (t.Empty()) {
    Log::Error(std::string(what) + ": the image is empty");
    return out;
  }
  // The surface borrows the texture's pixels instead of copying them, so the texture must stay
  // unchanged until SDL_FreeSurface. Rows are tightly packed, hence a pitch of width * 4.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.Pixels().data()), t.Width(),
                                                            t.Height(), 32, t.Width() * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string(what) + ": " + SDL_GetError());
    return out;
  }
  Sink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->write = SinkWrite;
  rw->seek = SinkSeek;
  rw->size = SinkSize;
  rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  rw->close = SinkClose;
  // The save callbacks pass 0 for freedst, which leaves the RWops open; the close below is
  // therefore its single release.
  int rc = save(surface, rw);
  SDL_RWclose(rw);
  SDL_FreeSurface(surface);
  // A failed encoder may already have written part of the file, so the partial bytes are dropped.
  if (rc != 0) {
    Log::Error(std::string(what) + ": " + IMG_GetError());
    out.clear();
  }
  return out;
}

}  // namespace

std::optional<Texture> DecodePicture(std::span<const std::uint8_t> bytes) {
  if (!LooksLikePngOrJpeg(bytes)) {
    Log::Warning("DecodePicture: the bytes are neither PNG nor JPEG");
    return std::nullopt;
  }
  // The decoder allocates what the header claims, so the claim is checked first.
  auto claimed = ReadPictureSize(bytes);
  if (!claimed) {
    Log::Warning("DecodePicture: the picture's header declares no size");
    return std::nullopt;
  }
  if (!WithinPictureBudget(*claimed)) {
    Log::Warning("DecodePicture: refused a picture of " + SizeText(claimed->width, claimed->height) +
                 " before decoding it (at most " + std::to_string(kMaxPicturePixels) + " pixels)");
    return std::nullopt;
  }
  // SDL_RWFromConstMem takes the length as an int, so a larger size would not survive the cast
  // below.
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
    Log::Warning("DecodePicture: the file is too large");
    return std::nullopt;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes SDL_image close the RWops whether or not loading succeeds.
  SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!raw) {
    Log::Warning(std::string("DecodePicture: ") + IMG_GetError());
    return std::nullopt;
  }
  // Checked again on the decoded surface, because the earlier check saw just what the header
  // claimed.
  if (raw->w <= 0 || raw->h <= 0 || !WithinPictureBudget({raw->w, raw->h})) {
    Log::Warning("DecodePicture: refused an image of " + SizeText(raw->w, raw->h));
    SDL_FreeSurface(raw);
    return std::nullopt;
  }
  // Decoders return various layouts, such as 24-bit or palette surfaces; this brings them to four
  // bytes in R, G, B, A order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  if (!rgba) {
    Log::Warning(std::string("DecodePicture: ") + SDL_GetError());
    return std::nullopt;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row, since the surface's pitch may exceed width * 4 while the texture's rows are
  // packed.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&pixels[static_cast<std::size_t>(y) * rgba->w * 4], static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<std::size_t>(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  Texture t;
  t.Reset(rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return t;
}

// Returns null when decoding fails; DecodePicture has logged why by then.
std::shared_ptr<Sprite> SpriteFromBytes(std::span<const std::uint8_t> bytes, Vector2 pivot) {
  auto t = DecodePicture(bytes);
  if (!t) return nullptr;
  return Sprite::Create(std::make_shared<Texture>(std::move(*t)), pivot);
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) {
  return Encode(texture, [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); }, "EncodePng");
}

// The quality is captured by the callback, so Encode needs no parameter that PNG lacks.
std::vector<std::uint8_t> EncodeJpeg(const Texture& texture, int quality) {
  return Encode(texture, [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); },
                "EncodeJpeg");
}

}  // namespace host
