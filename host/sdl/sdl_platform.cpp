// SPDX-License-Identifier: MIT
#include "host/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <unordered_map>
#include <vector>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "host/scene/audio.h"
#include "host/scene/input.h"
#include "host/sdl/browser.h"

namespace host::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

// Channels are clamped before scaling, so 1.3 gives 255 instead of wrapping round; 0.5 gives
// 127.5, which rounds to 128.
SDL_Color ToSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Keys outside this table give nullopt and PollEvents drops them; typed characters arrive
// separately as text events. Android's back button counts as Escape.
std::optional<KeyCode> MapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    default: return std::nullopt;
  }
}

// Sound through SDL2_mixer. Voice ids outlive channels: a channel reused by a new sound is not
// stopped through the old sound's id.
class MixerAudio : public AudioDevice {
 public:
  // Channels are halted first so that none is still playing a chunk when it is freed. The mixer
  // must still be open here, which is why Impl resets the device before Mix_CloseAudio.
  ~MixerAudio() override {
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) Mix_FreeChunk(chunk);
  }
  // Returns a voice id of 1 or more, or -1 when the clip cannot be decoded or no channel can be
  // had.
  int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, const std::string&) override {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return -1;
    // Channel -1 asks for the first free one. The last argument counts repeats: 0 plays once, -1
    // loops until halted.
    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) {
      // Every channel busy: make room for more overlapping effects.
      Mix_AllocateChannels(Mix_AllocateChannels(-1) * 2);
      ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
      if (ch < 0) return -1;
    }
    // A channel keeps the volume of its previous sound, so it is set for each new one.
    Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
    // Overwriting the channel's owner is what retires the older voice. If voice 5 played on
    // channel 2 and voice 9 now gets it, channelVoice_[2] is 9 and Channel(5) yields -1, although
    // voice 5 still has an entry in voiceChannel_.
    int voice = next_++;
    channelVoice_[ch] = voice;
    voiceChannel_[voice] = ch;
    return voice;
  }
  void Pause(int voice) override {
    if (int ch = Channel(voice); ch >= 0) Mix_Pause(ch);
  }
  void Resume(int voice) override {
    if (int ch = Channel(voice); ch >= 0) Mix_Resume(ch);
  }
  // The entry is erased even when the voice has lost its channel, so a later call with the same id
  // finds nothing.
  void Stop(int voice) override {
    if (int ch = Channel(voice); ch >= 0) Mix_HaltChannel(ch);
    voiceChannel_.erase(voice);
  }
  void SetVolume(int voice, float volume) override {
    if (int ch = Channel(voice); ch >= 0) Mix_Volume(ch, static_cast<int>(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
  }

 private:
  // Gives a channel just when both maps agree: the voice names a channel and that channel still
  // names the voice. Pause, Resume, Stop and SetVolume go through this check, so a stale id does
  // nothing.
  int Channel(int voice) const {
    auto it = voiceChannel_.find(voice);
    if (it == voiceChannel_.end()) return -1;
    auto c = channelVoice_.find(it->second);
    return c != channelVoice_.end() && c->second == voice ? it->second : -1;
  }
  // Decodes a clip on its first play and reuses the chunk afterwards. Failures are not stored, so
  // an undecodable clip is tried and logged again on each play; a null or empty clip gives null
  // without a message.
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->bytes.empty()) return nullptr;
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    // The 1 hands the RWops over to the mixer, which closes it on failure too.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
      Log::Warning("Audio: cannot play " + clip->name + ": " + Mix_GetError());
      return nullptr;
    }
    keep_.push_back(clip);  // the chunk points into nothing of the clip, but ids must stay unique
    chunks_[clip.get()] = chunk;
    return chunk;
  }
  // Keyed by address. keep_ holds each of these clips alive so that a new clip cannot appear at an
  // old address and get the wrong sound.
  std::map<const AudioClip*, Mix_Chunk*> chunks_;
  std::vector<std::shared_ptr<AudioClip>> keep_;
  std::unordered_map<int, int> channelVoice_, voiceChannel_;
  int next_ = 1;
};

struct CachedTexture {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  // What the pixels were made from: the texture's version for pictures, the packed parameters for
  // rings. Text entries leave it at 0, since their map key already describes them fully.
  std::uint64_t version = 0;
  // The value of Impl::frame at the last use; Evict compares it with the current frame.
  std::int64_t lastUsed = 0;
};

}  // namespace

struct SdlPlatform::Impl {
  Options options;
  bool drawing = true;
  bool ok = false;
  // The init flags record which steps succeeded, so the destructor undoes exactly those when the
  // constructor stops halfway.
  bool videoInit = false;
  bool ttfInit = false;
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // offscreen target
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<MixerAudio> audio;
  bool audioInit = false;
  // The device opens on a worker (probing for one can take a tenth of a second); the frame loop
  // installs it once it is there.
  // An SDL thread: SDL keeps per-thread state (its error text) that only its own threads free.
  SDL_Thread* audioOpener = nullptr;
  // Also publishes the worker's results: audio and audioInit are written before this is set, and
  // the main thread reads them after seeing it true or after joining.
  std::atomic<bool> audioDone{false};  // the worker finished, with or without a device
  bool audioInstalled = false;
  // Keyed by the graphic's address, one ring texture per image; a changed look or size redraws
  // that same entry.
  std::unordered_map<const Graphic*, CachedTexture> rings;
  // Holds null for sizes that failed to open, so a missing font is not looked up on disk again at
  // each draw.
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // (pixel size, style)
  std::unordered_map<std::uint64_t, CachedTexture> pictures;
  std::unordered_map<std::string, CachedTexture> texts;
  // Counts rendered frames, not elapsed time; it stands still while drawing is switched off.
  std::int64_t frame = 0;
  // The renderer's output size in pixels, which can be larger than the window's size on a
  // high-density screen.
  int width = 0, height = 0;
  // The last state requested from SDL, compared with Screen::FullScreen() to notice a change.
  bool fullScreen = false;

  // Order matters throughout. The worker is joined first because it writes into this object, the
  // scene lets go of the audio device before it is destroyed, textures go before their renderer,
  // the renderer before its surface or window, and fonts are closed before TTF_Quit.
  ~Impl() {
    JoinAudioOpener();
    if (audioInstalled && AudioDevice::Current() == audio.get()) AudioDevice::SetCurrent(nullptr);
    for (auto& [k, t] : rings) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : pictures) SDL_DestroyTexture(t.texture);
    for (auto& [k, t] : texts) SDL_DestroyTexture(t.texture);
    for (auto& [k, f] : fonts) TTF_CloseFont(f);
    audio.reset();
    if (audioInit) {
      Mix_CloseAudio();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (ttfInit) TTF_Quit();
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Runs on the worker, or on the main thread when no thread could be started. A failure leaves
  // audio null and is logged as information, since the program goes on without sound.
  void OpenAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("Sound is off: ") + SDL_GetError());
      return;
    }
    // 44.1 kHz, 16-bit, stereo. A buffer of 1024 frames holds about 23 ms (1024 / 44100), which
    // bounds how finely a sound's start is timed.
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
      Log::Info(std::string("Sound is off: ") + Mix_GetError());
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return;
    }
    // Set once both the subsystem and the mixer are open, because the destructor closes the two
    // together.
    audioInit = true;
    Mix_AllocateChannels(16);
    audio = std::make_unique<MixerAudio>();
  }

  // May be called repeatedly: the handle is cleared, and a thread must not be waited for twice.
  void JoinAudioOpener() {
    if (audioOpener) SDL_WaitThread(audioOpener, nullptr);
    audioOpener = nullptr;
  }

  // Main thread, each frame: hands the device to the scene once the worker opened it.
  void InstallAudioWhenReady() {
    // The order of the checks keeps the main thread away from audio until the worker has finished.
    // The join that follows then has almost nothing to wait for.
    if (audioInstalled || !audioDone) return;
    JoinAudioOpener();
    // No device could be opened. audioInstalled stays false, so later frames reach this point
    // again and return at the same place.
    if (!audio) return;
    audioInstalled = true;
    AudioDevice::SetCurrent(audio.get());
  }

  // Returns a cached font owned by Impl, or null if neither location has it. Bold selects another
  // file, while italic is slanted by SDL_ttf, so bold italic at 24 pixels is stored under (24, 3).
  TTF_Font* Font(int pixelSize, bool bold, bool italic) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    int style = (bold ? 1 : 0) | (italic ? 2 : 0);
    auto key = std::make_pair(pixelSize, style);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second;
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    // An assets folder may carry its own fonts; the packages and build trees use the system's
    // (fonts-dejavu-core).
    std::filesystem::path shipped = Assets::Root() / "fonts" / file;
    std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / file;
    TTF_Font* font = TTF_OpenFont(shipped.string().c_str(), pixelSize);
    if (!font) font = TTF_OpenFont(system.string().c_str(), pixelSize);
    if (!font) {
      // No real font has style -1, so the key (12, -1) serves as a mark that the error has been
      // logged. Later failures at other sizes stay quiet.
      if (fonts.empty() || !fonts.count({12, -1}))
        Log::Error("Text: no font " + system.string() + " (fonts-dejavu-core): " + TTF_GetError());
      fonts[{12, -1}] = nullptr;
      fonts[key] = nullptr;
      return nullptr;
    }
    if (italic) TTF_SetFontStyle(font, TTF_STYLE_ITALIC);
    fonts[key] = font;
    return font;
  }

  // Returns the GPU copy of a picture, uploading it when it is new or its version has changed. The
  // result belongs to the cache; null means SDL could not create it.
  SDL_Texture* PictureTexture(const Texture& t) {
    auto& c = pictures[t.Id()];
    c.lastUsed = frame;
    if (c.texture && c.version == t.Version()) return c.texture;
    // A new version of the same size reuses the existing texture; a new size needs another one,
    // because an SDL texture cannot be resized.
    if (c.texture && (c.w != t.Width() || c.h != t.Height())) {
      SDL_DestroyTexture(c.texture);
      c.texture = nullptr;
    }
    if (!c.texture) {
      c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
      if (!c.texture) return nullptr;
      SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      // Scaled and rotated pictures are filtered, not stair-stepped.
      SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
      c.w = t.Width();
      c.h = t.Height();
    }
    // Reached for a new texture and for changed pixels alike. The version is recorded after the
    // upload so that the next frame returns early.
    SDL_UpdateTexture(c.texture, nullptr, t.Pixels().data(), t.Width() * 4);
    c.version = t.Version();
    return c.texture;
  }

  // The pointer stays valid until the entry is erased, even if later insertions rehash the map.
  // Evict is what erases entries, and Render calls it after the last item is drawn.
  CachedTexture* TextTexture(TTF_Font* font, int size, int style, const std::string& text) {
    // For example \"24/1/Hello\" for bold text at 24 pixels. The text comes last, so slashes
    // within it cannot blur the fields. Colour is left out on purpose.
    std::string key = std::to_string(size) + "/" + std::to_string(style) + "/" + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastUsed = frame;
      return &it->second;
    }
    // Rendered in white, so that the tint applied at drawing time yields any colour and one
    // texture serves the same words in all of them.
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    CachedTexture c;
    c.texture = SDL_CreateTextureFromSurface(renderer, s);
    c.w = s->w;
    c.h = s->h;
    c.lastUsed = frame;
    SDL_FreeSurface(s);
    if (!c.texture) return nullptr;
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    return &texts.emplace(key, c).first->second;
  }

  // Runs every 120 rendered frames, so entries outlive their limits a little. Text last used in
  // frame 59 has age 181 at frame 240 and is dropped; last used in frame 60 it has age 180, and
  // stays until frame 360.
  void Evict() {
    // Text that has not been shown for a few seconds is dropped; pictures go with their textures.
    for (auto it = texts.begin(); it != texts.end();)
      if (frame - it->second.lastUsed > 180) {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    for (auto it = rings.begin(); it != rings.end();)
      if (frame - it->second.lastUsed > 120) {
        SDL_DestroyTexture(it->second.texture);
        it = rings.erase(it);
      } else {
        ++it;
      }
    for (auto it = pictures.begin(); it != pictures.end();)
      if (frame - it->second.lastUsed > 600) {
        SDL_DestroyTexture(it->second.texture);
        it = pictures.erase(it);
      } else {
        ++it;
      }
  }

  // Maps a local point to the screen and packs it with its colour and texture coordinates; the
  // triangle paths build their vertices with it.
  static SDL_Vertex V(const Affine2D& m, Vector2 p, SDL_Color c, Vector2 uv) {
    Vector2 s = m.Apply(p);
    return SDL_Vertex{{s.x, s.y}, c, {uv.x, uv.y}};
  }

  // Where SDL draws a texture for an item: a screen rectangle turned about its centre, mirrored
  // when the item is. None for a sheared or collapsed placement (drawn as triangles instead).
  struct Placement {
    SDL_FRect dst;
    double angle;  // degrees, clockwise on screen
    SDL_RendererFlip flip;
  };
  static std::optional<Placement> Place(const Affine2D& m, Rect r) {
    // u and v are where the local x and y unit vectors land on the screen, so their lengths are
    // the two scales.
    Vector2 u{m.a, m.b}, v{m.c, m.d};
    float lu = std::sqrt(u.x * u.x + u.y * u.y), lv = std::sqrt(v.x * v.x + v.y * v.y);
    // Rejects a scale near zero, and axes that are off a right angle by more than about a
    // thousandth: the dot product divided by both lengths is the cosine of the angle between them.
    if (lu < 1e-6f || lv < 1e-6f || std::fabs(u.x * v.x + u.y * v.y) > 1e-3f * lu * lv) return std::nullopt;
    // The centre is the fixed point of SDL's rotation, so it is mapped and the unrotated rectangle
    // is built around it. A 100 x 40 rect at scale 2 becomes 200 x 80, and u = (0, 2) gives an
    // angle of 90 degrees.
    Vector2 c = m.Apply(r.center());
    float w = r.width * lu, h = r.height * lv;
    // Local y points up and the screen's down: an unmirrored item has a negative determinant.
    return Placement{{c.x - w / 2, c.y - h / 2, w, h}, std::atan2(u.y, u.x) * 180.0 / kPi,
                     m.Determinant() > 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
  }

  // An upright copy takes the plain path: the turning one makes a turned copy of the picture first.
  void Copy(SDL_Texture* tex, const SDL_Rect* src, const Placement& place) {
    if (place.angle == 0 && place.flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(renderer, tex, src, &place.dst);
    else
      SDL_RenderCopyExF(renderer, tex, src, &place.dst, place.angle, nullptr, place.flip);
  }

  // The tint stays on the texture until it is changed, and cached textures are shared between
  // items, so each user must set or restore it.
  void Tint(SDL_Texture* tex, SDL_Color col) {
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
  }

  // Tries the cheapest way first: nine pieces for sliced sprites, then a plain fill, then a
  // texture copy, and triangles for what remains, such as partial fills and sheared items.
  void DrawImage(const DrawItem& item) {
    const Image* img = item.image();
    SDL_Color col = ToSdl(item.color);
    if (col.a == 0) return;
    Rect r = item.rect;
    SDL_Texture* tex = nullptr;
    Rect uv{0, 0, 1, 1};
    SDL_Rect src{0, 0, 0, 0};
    if (img->sprite && img->sprite->texture && !img->sprite->texture->Empty()) {
      const Sprite& sp = *img->sprite;
      tex = PictureTexture(*sp.texture);
      float tw = static_cast<float>(sp.texture->Width()), th = static_cast<float>(sp.texture->Height());
      // The sprite's part of its texture, once as fractions for the triangle path and once in
      // whole pixels for the copy path. Both count y from the top.
      uv = {sp.rect.x / tw, sp.rect.y / th, sp.rect.width / tw, sp.rect.height / th};
      src = {static_cast<int>(std::lround(sp.rect.x)), static_cast<int>(std::lround(sp.rect.y)),
             static_cast<int>(std::lround(sp.rect.width)), static_cast<int>(std::lround(sp.rect.height))};
      // Shrinks the rectangle to the sprite's proportions around the same centre. A square sprite
      // in a 200 x 100 box is drawn 100 x 100, starting 50 units in from the left. The size checks
      // keep the divisions away from zero.
      if (img->preserveAspect && sp.rect.width > 0 && sp.rect.height > 0 && r.width > 0 && r.height > 0) {
        float aspect = sp.rect.width / sp.rect.height;
        Vector2 c = r.center();
        if (r.width / r.height > aspect)
          r = {c.x - r.height * aspect / 2, r.y, r.height * aspect, r.height};
        else
          r = {r.x, c.y - r.width / aspect / 2, r.width, r.width / aspect};
      }
    }
    // A false result, from a sprite without borders or a sheared placement, falls through and
    // draws the sprite stretched as a whole.
    if (img->type == Image::Type::Sliced && tex && DrawSliced(item, *img->sprite, tex, r, col)) return;
    float f = img->DrawnFraction();
    if (f <= 0) return;
    // A radial fill without a picture is drawn as a ring, even at f = 1; hence the ring test in
    // whole, without which a full one would turn into a solid rectangle.
    bool ring = img->type == Image::Type::Filled && img->fillMethod == Image::FillMethod::Radial360 && !tex;
    bool whole = img->type != Image::Type::Filled || (f >= 1 && !ring);
    // A plain upright rectangle is a fill, far cheaper than two triangles in software.
    if (whole && !tex) {
      // The flip is ignored here, since mirroring a single flat colour changes nothing. A turned
      // rectangle goes on to the triangles.
      if (auto place = Place(item.toScreen, r); place && place->angle == 0) {
        SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
        // An opaque fill needs no blending: in software that is a plain fill, not a blend per pixel.
        if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer, &place->dst);
        // Blending is the renderer's standing mode, set in the constructor; translucent fills
        // drawn later depend on finding it restored.
        if (col.a == 255) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return;
      }
    }
    // Whole pictures and rings go through the texture copy, which filters when it scales or turns.
    if ((whole && tex) || ring) {
      // A sheared placement gives no value and falls through to the triangles below.
      if (auto place = Place(item.toScreen, r)) {
        // The ring is made at its size on screen, so its one-pixel soft edges are not scaled
        // afterwards.
        if (ring) tex = RingTexture(*img, f, place->dst.w, place->dst.h);
        if (!tex) return;
        Tint(tex, col);
        Copy(tex, ring ? nullptr : &src, *place);
        // White multiplies by one, so the next item that uses this texture starts untinted.
        if (tex) Tint(tex, SDL_Color{255, 255, 255, 255});
        return;
      }
    }
    // Local (x, y up) to texture coordinates (v down).
    auto uvAt = [&](Vector2 p) {
      // The point's fraction across r, which preserveAspect may have changed. The top edge has fy
      // = 1 and so gets uv.y, the sprite's top row. A rectangle without width or height uses 0
      // instead of dividing by zero.
      float fx = r.width != 0 ? (p.x - r.x) / r.width : 0, fy = r.height != 0 ? (p.y - r.y) / r.height : 0;
      return Vector2{uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
    };
    std::vector<SDL_Vertex> verts;
    auto quad = [&](Rect q) {
      // The corners run from bottom left anticlockwise, with y up; two triangles share the
      // diagonal from a to c.
      Vector2 a{q.x, q.y}, b{q.xMax(), q.y}, c{q.xMax(), q.yMax()}, d{q.x, q.yMax()};
      for (Vector2 p : {a, b, c, a, c, d}) verts.push_back(V(item.toScreen, p, col, uvAt(p)));
    };
    if (whole) {
      quad(r);
    } else if (img->fillMethod == Image::FillMethod::Horizontal) {
      // A partial fill cuts the shape and its texture coordinates together, so the picture is
      // revealed rather than squeezed. With f = 0.25 and a width of 200, filling from the right
      // covers the last 50 units.
      quad(img->fillOrigin == Image::Right ? Rect{r.xMax() - r.width * f, r.y, r.width * f, r.height}
                                           : Rect{r.x, r.y, r.width * f, r.height});
    } else if (img->fillMethod == Image::FillMethod::Vertical) {
      quad(img->fillOrigin == Image::Top ? Rect{r.x, r.yMax() - r.height * f, r.width, r.height * f}
                                         : Rect{r.x, r.y, r.width, r.height * f});
    } else {
      Radial(item, img, r, f, col, tex != nullptr, uvAt, verts);
    }
    // Without a texture SDL fills the triangles with the vertex colours alone.
    if (!verts.empty()) SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
  }

  // Nine pieces: the corners keep the sprite's border size, the edges stretch along, the middle
  // both ways. False when the placement is sheared (drawn whole instead).
  bool DrawSliced(const DrawItem& item, const Sprite& sp, SDL_Texture* tex, Rect r, SDL_Color col) {
    float bl = sp.borderLeft, br = sp.borderRight, bb = sp.borderBottom, bt = sp.borderTop;
    if (bl + br <= 0 && bb + bt <= 0) return false;
    // A box smaller than the corners shrinks them alike.
    float kx = bl + br > r.width && bl + br > 0 ? r.width / (bl + br) : 1;
    float ky = bb + bt > r.height && bb + bt > 0 ? r.height / (bb + bt) : 1;
    // Four cut lines per axis bound three columns and three rows. The source cuts are in texture
    // pixels and the destination cuts in local units; index 0 is the left or top edge in both.
    float sx[4] = {sp.rect.x, sp.rect.x + bl, sp.rect.xMax() - br, sp.rect.xMax()};
    float sy[4] = {sp.rect.y, sp.rect.y + bt, sp.rect.yMax() - bb, sp.rect.yMax()};  // from the top
    float dx[4] = {r.x, r.x + bl * kx, r.xMax() - br * kx, r.xMax()};
    float dy[4] = {r.yMax(), r.yMax() - bt * ky, r.y + bb * ky, r.y};  // from the top, y up
    // Tested before anything is drawn, so a false result leaves no half-drawn pieces and no
    // changed tint behind.
    auto whole = Place(item.toScreen, r);
    if (!whole) return false;
    Tint(tex, col);
    if (whole->angle == 0 && whole->flip == SDL_FLIP_NONE) {
      // Upright: the pieces meet on whole pixels, so no seam shows between them.
      int px[4], py[4];
      for (int i = 0; i < 4; ++i) {
        // At angle 0 the screen x depends on local x alone, and likewise for y, so the other
        // coordinate can be 0. Neighbouring pieces share the same rounded cut, which leaves
        // neither gap nor overlap.
        px[i] = static_cast<int>(std::lround(item.toScreen.Apply({dx[i], 0}).x));
        py[i] = static_cast<int>(std::lround(item.toScreen.Apply({0, dy[i]}).y));
      }
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
          SDL_Rect dst{px[i], py[j], px[i + 1] - px[i], py[j + 1] - py[j]};
          SDL_Rect src{static_cast<int>(std::lround(sx[i])), static_cast<int>(std::lround(sy[j])),
                       static_cast<int>(std::lround(sx[i + 1] - sx[i])), static_cast<int>(std::lround(sy[j + 1] - sy[j]))};
          if (dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0) SDL_RenderCopy(renderer, tex, &src, &dst);
        }
      Tint(tex, SDL_Color{255, 255, 255, 255});
      return true;
    }
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        // dy runs downwards from the top, so the piece's lower edge, which a local rectangle
        // starts from, is dy[j + 1].
        Rect dst{dx[i], dy[j + 1], dx[i + 1] - dx[i], dy[j] - dy[j + 1]};
        if (dst.width <= 0 || dst.height <= 0) continue;
        SDL_Rect src{static_cast<int>(std::lround(sx[i])), static_cast<int>(std::lround(sy[j])),
                     static_cast<int>(std::lround(sx[i + 1] - sx[i])), static_cast<int>(std::lround(sy[j + 1] - sy[j]))};
        if (src.w <= 0 || src.h <= 0) continue;
        // Each piece turns about its own centre by the item's angle, which puts the pieces
        // together as if the whole box had been turned.
        if (auto place = Place(item.toScreen, dst))
          Copy(tex, &src, *place);
      }
    Tint(tex, SDL_Color{255, 255, 255, 255});
    return true;
  }

  // A ring filled to a fraction, drawn at its screen size with smooth edges: each pixel is
  // covered by how much of it lies inside the ring and inside the filled sweep.
  SDL_Texture* RingTexture(const Image& img, float fill, float width, float height) {
    // Rounded up so that a fractional size keeps its last partial pixel, and held between 1 and
    // 4096 to bound the work and memory.
    int w = std::clamp(static_cast<int>(std::ceil(width)), 1, 4096), h = std::clamp(static_cast<int>(std::ceil(height)), 1, 4096);
    auto& c = rings[&img];
    c.lastUsed = frame;
    float thickness = std::clamp(img.ringThickness, 0.01f, 1.f);
    // The key: size, fill, thickness, origin and direction.
    std::uint64_t key = (static_cast<std::uint64_t>(w) << 48) ^ (static_cast<std::uint64_t>(h) << 32) ^
                        (static_cast<std::uint64_t>(std::lround(fill * 100000)) << 8) ^
                        (static_cast<std::uint64_t>(std::lround(thickness * 1000)) << 20) ^
                        (static_cast<std::uint64_t>(img.fillOrigin & 3) << 2) ^ (img.fillClockwise ? 1u : 0u);
    // With an unchanged key the pixels are reused, so a ring that stands still costs just a copy.
    if (c.texture && c.version == key) return c.texture;
    if (c.texture && (c.w != w || c.h != h)) {
      SDL_DestroyTexture(c.texture);
      c.texture = nullptr;
    }
    if (!c.texture) {
      c.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
      if (!c.texture) return nullptr;
      SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeLinear);
      c.w = w;
      c.h = h;
    }
    static const float origins[4] = {-90, 0, 90, 180};  // bottom, right, top, left, y up
    // Angles have y up. Origin 2 is the top, at 90 degrees. For a clockwise fill the pixel
    // straight to the right, at 0 degrees, gets t = -(0 - 90) = 90, so a quarter fill ends there.
    float start = origins[std::clamp(img.fillOrigin, 0, 3)] * kPi / 180;
    float sweep = 2 * kPi * std::clamp(fill, 0.f, 1.f);
    float dirSign = img.fillClockwise ? -1.f : 1.f;
    // With a size of 100 x 100 and a thickness of 0.2, outer is 50 and inner 40.
    float outer = std::min(width, height) / 2, inner = outer * (1 - thickness);
    float cx = width / 2, cy = height / 2;
    // Starts fully transparent; pixels outside the ring are skipped and stay so.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Measured from the pixel's centre, hence the half; dy is turned round because rows run
        // downwards.
        float dx = static_cast<float>(x) + 0.5f - cx, dy = cy - (static_cast<float>(y) + 0.5f);
        float dist = std::sqrt(dx * dx + dy * dy);
        // Each factor is a ramp one pixel wide across its circle. With radii 50 and 40, a pixel at
        // distance 45 is fully covered, one at 50 is half covered and one at 50.5 gets nothing.
        float radial = std::clamp(outer - dist + 0.5f, 0.f, 1.f) * std::clamp(dist - inner + 0.5f, 0.f, 1.f);
        if (radial <= 0) continue;
        float cover = radial;
        // A full circle skips the angular part; otherwise the start edge would show as a faint
        // seam.
        if (sweep < 2 * kPi - 1e-4f) {
          // The angle from the start, in the fill's direction, in [0, 2 pi).
          float t = dirSign * (std::atan2(dy, dx) - start);
          t = std::fmod(t, 2 * kPi);
          if (t < 0) t += 2 * kPi;
          // The distance in pixels from the ray that bounds the fill, for a pixel at angle a from
          // it. From a quarter turn on, the sine would measure to the ray's extension behind the
          // centre, so a huge value says this edge is not near.
          auto edge = [&](float a) { return a < kPi / 2 ? dist * std::sin(a) : 1e9f; };
          // Both cases give 0.5 on an edge and change by 1 over one pixel: inside, coverage rises
          // with the distance to the nearer edge, and outside it falls. The outer case measures
          // back to the end or on round to the start.
          float angular = t <= sweep ? std::clamp(std::min(edge(t), edge(sweep - t)) + 0.5f, 0.f, 1.f)
                                     : std::clamp(0.5f - std::min(edge(t - sweep), edge(2 * kPi - t)), 0.f, 1.f);
          cover *= angular;
        }
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        // White with coverage as alpha; the caller's tint supplies the colour, so a colour change
        // needs no new texture.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::lround(cover * 255));
      }
    SDL_UpdateTexture(c.texture, nullptr, px.data(), w * 4);
    c.version = key;
    return c.texture;
  }

  // Appends a fan of triangles for a radial fill that cannot be copied whole. uvAt is a template
  // parameter so that DrawImage can pass its lambda directly.
  template <class UvAt>
  void Radial(const DrawItem& item, const Image* img, Rect r, float f, SDL_Color col, bool textured, UvAt uvAt,
              std::vector<SDL_Vertex>& verts) {
    static const float origins[4] = {-90, 0, 90, 180};  // bottom, right, top, left, y up
    float start = origins[std::clamp(img->fillOrigin, 0, 3)];
    float sweep = 360 * f * (img->fillClockwise ? -1 : 1);
    Vector2 c = r.center();
    // About one step for each 2 degrees, and at least two: f = 0.25 sweeps 90 degrees in 45 steps.
    int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / 2)));
    auto dir = [&](int i) {
      float a = (start + sweep * static_cast<float>(i) / static_cast<float>(steps)) * kPi / 180;
      return Vector2{std::cos(a), std::sin(a)};
    };
    if (textured) {
      // The picture, cut to a wedge: rays from the centre to the rectangle's edge.
      auto edge = [&](Vector2 d) {
        // The factor at which the ray first meets a vertical or a horizontal side; the smaller one
        // is where it leaves the rectangle. A ray parallel to a side gets a huge factor, so the
        // other side decides.
        float hx = r.width / 2, hy = r.height / 2;
        float tx = std::fabs(d.x) > 1e-6f ? hx / std::fabs(d.x) : 1e9f;
        float ty = std::fabs(d.y) > 1e-6f ? hy / std::fabs(d.y) : 1e9f;
        return c + d * std::min(tx, ty);
      };
      for (int i = 0; i < steps; ++i) {
        Vector2 a = edge(dir(i)), b = edge(dir(i + 1));
        for (Vector2 p : {c, a, b}) verts.push_back(V(item.toScreen, p, col, uvAt(p)));
      }
    } else {
      // No picture: a ring that fills.
      float outer = std::min(r.width, r.height) / 2;
      float inner = outer * (1 - std::clamp(img->ringThickness, 0.01f, 1.f));
      for (int i = 0; i < steps; ++i) {
        Vector2 d0 = dir(i), d1 = dir(i + 1);
        // Each step is a quad between the inner and outer circle, split into two triangles.
        Vector2 o0 = c + d0 * outer, o1 = c + d1 * outer, i0 = c + d0 * inner, i1 = c + d1 * inner;
        for (Vector2 p : {i0, o0, o1, i0, o1, i1}) verts.push_back(V(item.toScreen, p, col, {0, 0}));
      }
    }
  }

  // A stretch of text in one font and colour, drawn from a single texture. The font is borrowed
  // from the cache, and width is in screen pixels.
  struct Piece {
    std::string text;
    TTF_Font* font;
    int size, style;
    Color color;
    float width;
  };
  struct Line {
    std::vector<Piece> pieces;
    float width = 0, height = 0, ascent = 0;
  };

  // The text's runs broken into lines of at most maxWidth screen pixels (a single word wider
  // than that stays whole). False without a font.
  bool LayoutText(const Text* t, float ps, float maxWidth, float alphaScale, std::vector<Line>& lines) {
    lines.assign(1, Line{});
    for (const TextRun& run : t->Runs()) {
      int size = std::max(1, static_cast<int>(std::lround(run.size * ps)));
      TTF_Font* font = Font(size, run.bold, run.italic);
      // lines may be partly filled by now, so callers must discard it on false.
      if (!font) return false;
      int style = (run.bold ? 1 : 0) | (run.italic ? 2 : 0);
      float lineH = static_cast<float>(TTF_FontLineSkip(font)) * t->lineSpacing;
      Color color = run.color;
      color.a *= alphaScale;
      // Words with the spaces before them, so a wrapped line does not start with a space.
      std::size_t i = 0;
      const std::string& s = run.text;
      while (i < s.size()) {
        std::size_t j = i;
        while (j < s.size() && s[j] == ' ') ++j;
        while (j < s.size() && s[j] != ' ') ++j;
        std::string word = s.substr(i, j - i);
        int w = 0, h = 0;
        TTF_SizeUTF8(font, word.c_str(), &w, &h);
        Line* line = &lines.back();
        // Example: with maxWidth 100, a line of 60 takes a word of 40 but wraps one of 41. Half a
        // pixel of slack keeps float rounding from wrapping a word that just fits. The first piece
        // of a line never wraps, which is what keeps an overlong word whole.
        if (t->wrap && !line->pieces.empty() && line->width + w > maxWidth + 0.5f) {
          lines.emplace_back();
          line = &lines.back();
          // The spaces that led to the break are dropped and the word is measured again without
          // them. A word made of spaces alone becomes empty and adds no piece.
          auto first = word.find_first_not_of(' ');
          word = first == std::string::npos ? std::string() : word.substr(first);
          TTF_SizeUTF8(font, word.c_str(), &w, &h);
        }
        if (!word.empty()) {
          // Comparing the font covers size and style too, since Font hands out one pointer for
          // each pair. Joining words this way means fewer textures and copies.
          if (!line->pieces.empty() && line->pieces.back().font == font && line->pieces.back().color == color) {
            line->pieces.back().text += word;
            int pw = 0;
            // The joined text is measured afresh because kerning can make it differ from the sum
            // of its parts. If a piece of width 50 becomes 79 with the new word, the line grows by
            // 29.
            TTF_SizeUTF8(font, line->pieces.back().text.c_str(), &pw, &h);
            line->width += static_cast<float>(pw) - line->pieces.back().width;
            line->pieces.back().width = static_cast<float>(pw);
          } else {
            line->pieces.push_back({word, font, size, style, color, static_cast<float>(w)});
            line->width += static_cast<float>(w);
          }
        }
        line->height = std::max(line->height, lineH);
        line->ascent = std::max(line->ascent, static_cast<float>(TTF_FontAscent(font)));
        i = j;
      }
      // An empty run has no words to set the height, so a blank line gets its font's height here.
      if (s.empty()) {
        lines.back().height = std::max(lines.back().height, lineH);
        lines.back().ascent = std::max(lines.back().ascent, static_cast<float>(TTF_FontAscent(font)));
      }
      // Opens the next line even after the last run; that line then has no height but is still
      // counted by MeasureText.
      if (run.lineBreak) lines.emplace_back();
    }
    return true;
  }

  void DrawText(const DrawItem& item) {
    const Text* t = item.text();
    // The share of the text's opacity left by fading from outside. With a text alpha of 0.8 and an
    // item alpha of 0.4 it is 0.5, and each run's own alpha is multiplied by it.
    float base = t->color.a > 0 ? item.color.a / t->color.a : 0;
    if (item.color.a <= 0) return;
    float ps = item.textScale;
    if (ps <= 0) return;
    float maxWidth = item.rect.width * ps;
    std::vector<Line> lines;
    if (!LayoutText(t, ps, maxWidth, base, lines)) return;
    float total = 0;
    for (auto& l : lines) total += l.height;
    int a = static_cast<int>(t->alignment);
    // The alignment value is read as a 3 x 3 grid, row by row: 5 gives ax = 1 and ay = 0.5, which
    // is right and middle.
    float ax = (a % 3) / 2.f, ay = (a / 3) / 2.f;  // 0 left/top .. 1 right/bottom
    float rectH = item.rect.height * ps;
    // Text taller than the box gives a negative start when ay is above 0, so centred text spills
    // over equally at top and bottom.
    float y = (rectH - total) * ay;
    for (auto& l : lines) {
      float x = (maxWidth - l.width) * ax;
      for (auto& p : l.pieces) {
        CachedTexture* ct = TextTexture(p.font, p.size, p.style, p.text);
        if (ct) {
          // Lines up the baselines of mixed sizes: a font with ascent 12 on a line with ascent 20
          // moves down by 8.
          float baselineShift = l.ascent - static_cast<float>(TTF_FontAscent(p.font));
          // Layout pixels to the object's own space (y up from the rectangle's top).
          auto local = [&](float px, float py) {
            return Vector2{item.rect.x + px / ps, item.rect.yMax() - py / ps};
          };
          float top = y + baselineShift;
          SDL_Color col = ToSdl(p.color);
          // The corners clockwise from top left, as seen upright. Both x and y are divided by ps
          // on the way to local space, and toScreen scales them up again.
          Vector2 q0 = local(x, top), q1 = local(x + ct->w, top), q2 = local(x + ct->w, top + ct->h), q3 = local(x, top + ct->h);
          auto place = Place(item.toScreen, Rect{q0.x, q2.y, q1.x - q0.x, q0.y - q2.y});
          if (place && place->angle == 0 && place->flip == SDL_FLIP_NONE) {
            // Upright text is copied on whole pixels: crisp, and cheap in software.
            SDL_Rect dst{static_cast<int>(std::lround(place->dst.x)), static_cast<int>(std::lround(place->dst.y)), ct->w, ct->h};
            // Neither branch restores the tint, so each sets it before drawing. The other branch
            // uses white because its vertices carry the colour.
            Tint(ct->texture, col);
            SDL_RenderCopy(renderer, ct->texture, nullptr, &dst);
          } else {
            SDL_Vertex v[6] = {V(item.toScreen, q0, col, {0, 0}), V(item.toScreen, q1, col, {1, 0}),
                               V(item.toScreen, q2, col, {1, 1}), V(item.toScreen, q0, col, {0, 0}),
                               V(item.toScreen, q2, col, {1, 1}), V(item.toScreen, q3, col, {0, 1})};
            Tint(ct->texture, SDL_Color{255, 255, 255, 255});
            SDL_RenderGeometry(renderer, ct->texture, v, 6, nullptr, 0);
          }
        }
        // Advances even when the texture could not be made, so the remaining pieces keep their
        // places.
        x += p.width;
      }
      y += l.height;
    }
  }
};

namespace {

// Whether the video driver SDL chose puts a window on a screen. The offscreen and dummy drivers
// do not; they count only when asked for by name.
bool ShowsAWindow(const char* driver) {
  if (!driver) return false;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return true;
  // An unset variable gives null, meaning SDL fell back to this driver by itself, and the answer
  // is no.
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  return chosen && name == chosen;
}

}  // namespace

// Any early return leaves ok false, and the flags and pointers set so far tell ~Impl what to
// release. Callers check Ok().
SdlPlatform::SdlPlatform(const Options& options) : impl_(std::make_unique<Impl>()) {
  auto& m = *impl_;
  m.options = options;
  // Turns off SDL's translation between touch and mouse in both directions; otherwise one tap
  // would reach the input queue twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (TTF_Init() != 0) {
    Log::Error(std::string("SDL_ttf: ") + TTF_GetError());
    return;
  }
  m.ttfInit = true;
  int w = std::max(1, options.width), h = std::max(1, options.height);
  if (options.offscreen) {
    // Offscreen drawing uses a software renderer on a plain surface, so no video subsystem is
    // started and videoInit stays false.
    m.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    m.renderer = m.surface ? SDL_CreateSoftwareRenderer(m.surface) : nullptr;
  } else {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      Log::Error(std::string("SDL video: ") + SDL_GetError());
      return;
    }
    m.videoInit = true;
    if (!ShowsAWindow(SDL_GetCurrentVideoDriver())) {
      // SDL falls back to drivers that draw nowhere; a window nobody sees would run forever.
      Log::Error("No display to open a window on (no X11 or Wayland display is set); draw offscreen with "
                 "--offscreen, or set SDL_VIDEODRIVER to choose a video driver");
      return;
    }
    // A page's canvas follows the page (FollowPageSize below), not SDL's resizing.
    m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                kPageWindow ? SDL_WINDOW_ALLOW_HIGHDPI : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
      Log::Error(std::string("SDL window: ") + SDL_GetError());
      return;
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    m.renderer = SDL_CreateRenderer(m.window, -1, flags);
    // Without a usable accelerated driver the window still works in software, where vsync is not
    // requested and RunLoop's delay sets the pace.
    if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    // After the renderer: making a WebGL one remakes the window, which drops its page listeners.
    if (kPageWindow) FollowPageSize(m.window, w, h);
  }
  if (!m.renderer) {
    Log::Error(std::string("SDL renderer: ") + SDL_GetError());
    return;
  }
  SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
  // Read back instead of using w and h, because a high-density window has more pixels than its
  // nominal size.
  SDL_GetRendererOutputSize(m.renderer, &m.width, &m.height);
  Screen::SetSize(m.width, m.height);
  if (options.audio) {
    // The worker keeps a raw pointer to Impl. That holds because Impl lives on the heap and its
    // destructor joins the thread before anything is released.
    m.audioOpener = SDL_CreateThread(
        [](void* data) {
          auto* impl = static_cast<Impl*>(data);
          impl->OpenAudio();
          // Must stay last: once this is true the main thread may read audio and join the worker.
          impl->audioDone = true;
          return 0;
        },
        "audio-open", &m);
    // Without threads (a browser page) the device opens here; a page's opens at once anyway.
    if (!m.audioOpener) {
      m.OpenAudio();
      m.audioDone = true;
    }
  }
  m.ok = true;
}

// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Ok() const { return impl_->ok; }
bool SdlPlatform::Offscreen() const { return impl_->options.offscreen; }

// Pixels per window unit: a window 900 wide with an output of 1800 gives 2. Offscreen there is no
// window and the ratio is 1.
float SdlPlatform::PixelRatio() const {
  if (!impl_->window) return 1;
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  return ww > 0 ? static_cast<float>(impl_->width) / static_cast<float>(ww) : 1;
}

// To be called once a frame on the main thread. It installs audio, refreshes the output size and
// then turns SDL's events into Input and Application calls.
void SdlPlatform::PollEvents() {
  auto& m = *impl_;
  m.InstallAudioWhenReady();
  if (!m.renderer) return;
  // Read every frame, so a resized window or a move to another screen takes effect without
  // handling a resize event.
  SDL_GetRendererOutputSize(m.renderer, &m.width, &m.height);
  Screen::SetSize(m.width, m.height);
  // Offscreen the video and event subsystems were not started, so there is nothing to poll.
  if (!m.videoInit) return;
  if (Screen::FullScreen() != m.fullScreen) {
    // Recorded before the attempt, so a refused switch is logged once and not repeated each frame
    // until the wish changes.
    m.fullScreen = Screen::FullScreen();
    if (SDL_SetWindowFullscreen(m.window, m.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
      Log::Warning(std::string("Full screen: ") + SDL_GetError());
  }
  float ratio = PixelRatio();
  auto pointer = [&](PointerEvent::Type type, float x, float y, int id) {
    // SDL counts y from the top and Input from the bottom: in an output 600 high, a click at y = 0
    // is pushed as 600.
    Input::PushPointer({type, {x, static_cast<float>(m.height) - y}, id});
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::ReportFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Application::ReportFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          Application::ReportPause(true);
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          Application::ReportPause(false);
        break;
      case SDL_KEYDOWN:
        // Repeats from a held key are dropped, so one press gives one key-down.
        if (!e.key.repeat)
          if (auto k = MapKey(e.key.keysym.sym)) Input::PushKeyDown(*k);
        break;
      case SDL_KEYUP:
        if (auto k = MapKey(e.key.keysym.sym)) Input::PushKeyUp(*k);
        break;
      case SDL_TEXTINPUT:
        Input::PushText(e.text.text);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Mouse positions come in window units and are multiplied by the ratio to reach pixels.
        // The mouse is pointer 0.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                  static_cast<float>(e.button.x) * ratio, static_cast<float>(e.button.y) * ratio, 0);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer(PointerEvent::Type::Move, static_cast<float>(e.motion.x) * ratio, static_cast<float>(e.motion.y) * ratio, 0);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        auto type = e.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                    : e.type == SDL_FINGERUP ? PointerEvent::Type::Up
                                             : PointerEvent::Type::Move;
        // The first finger is pointer 0; others follow in the order SDL numbers them.
        static std::map<SDL_FingerID, int> ids;
        // The right side is evaluated before the new entry is inserted, so a finger that lands
        // while no other is down gets 0. The map is static because a touch lasts over many calls.
        if (!ids.count(e.tfinger.fingerId)) ids[e.tfinger.fingerId] = static_cast<int>(ids.size());
        int id = ids[e.tfinger.fingerId];
        // Finger positions are fractions of the window from 0 to 1, so they scale by the output
        // size and not by the ratio.
        pointer(type, e.tfinger.x * static_cast<float>(m.width), e.tfinger.y * static_cast<float>(m.height), id);
        if (type == PointerEvent::Type::Up) ids.erase(e.tfinger.fingerId);
        break;
      }
      default:
        break;
    }
  }
}

// Draws the items in list order, later ones on top, into the renderer's target; Present is what
// shows the result.
void SdlPlatform::Render(const DrawList& list) {
  auto& m = *impl_;
  if (!m.renderer || !m.drawing) return;
  // Advanced before drawing, so that every cache entry used below is stamped with this frame.
  m.frame++;
  SDL_Color bg = ToSdl(list.background);
  SDL_SetRenderDrawColor(m.renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(m.renderer);
  for (const DrawItem& item : list.items) {
    // What lies wholly off the screen is not drawn: its text is never even rendered.
    Rect r = item.rect;
    // Starts inverted, so the first corner sets all four bounds. All corners are mapped because a
    // turned rectangle's extremes can be any of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vector2 p : {Vector2{r.x, r.y}, Vector2{r.xMax(), r.y}, Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.yMax()}}) {
      Vector2 q = item.toScreen.Apply(p);
      x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // A test on the bounding box: an item that merely touches the screen is still drawn, as is a
    // turned one whose box overlaps it.
    if (x1 < 0 || y1 < 0 || x0 > static_cast<float>(m.width) || y0 > static_cast<float>(m.height)) continue;
    if (item.kind == DrawItem::Kind::Image)
      m.DrawImage(item);
    else
      m.DrawText(item);
  }
  // After the items, so no texture of this frame has aged enough to be dropped.
  if (m.frame % 120 == 0) m.Evict();
}

void SdlPlatform::SetDrawing(bool on) { impl_->drawing = on; }

void SdlPlatform::Present() {
  if (impl_->renderer) SDL_RenderPresent(impl_->renderer);
}

// Reads the current render target, so call it after Render and before Present: SDL does not
// promise the back buffer's contents once it has been presented.
std::optional<Texture> SdlPlatform::CaptureScreen() {
  auto& m = *impl_;
  if (!m.renderer || m.width <= 0 || m.height <= 0) return std::nullopt;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m.width) * m.height * 4);
  if (SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), m.width * 4) != 0) {
    Log::Warning(std::string("Screen capture failed: ") + SDL_GetError());
    return std::nullopt;
  }
  Texture t;
  t.Reset(m.width, m.height, std::move(pixels));
  return t;
}

// Returns whether SDL accepted the request. Offscreen runs log the address and open nothing.
bool SdlPlatform::OpenURL(const std::string& url) {
  if (impl_->options.offscreen) {
    Log::Info("Offscreen: not opening " + url);
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning(std::string("Cannot open ") + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool SdlPlatform::SetClipboardText(const std::string& text) {
  if (impl_->options.offscreen) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Cannot copy to the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

std::optional<TextExtent> SdlPlatform::MeasureText(const DrawItem& item) {
  const Text* t = item.text();
  if (!t || item.textScale <= 0) return std::nullopt;
  std::vector<Impl::Line> lines;
  // The same pixel width limit as in DrawText, so lines break at the same words.
  if (!impl_->LayoutText(t, item.textScale, item.rect.width * item.textScale, 1, lines)) return std::nullopt;
  TextExtent e;
  for (auto& l : lines) {
    e.width = std::max(e.width, l.width / item.textScale);
    e.height += l.height / item.textScale;
  }
  e.lines = static_cast<int>(lines.size());
  return e;
}

// Null until the main thread has installed the device, even if the worker has already opened it.
AudioDevice* SdlPlatform::Audio() { return impl_->audioInstalled ? impl_->audio.get() : nullptr; }

// Waits until the worker is done or the time is up, sleeping 1 ms at a time, then installs the
// device itself so the caller need not wait for the next PollEvents. False means sound was not
// asked for, could not be opened or is not ready yet. Once the worker has been joined, audioOpener
// is null and the loop ends at once.
bool SdlPlatform::WaitForAudio(double seconds) {
  auto& m = *impl_;
  if (!m.options.audio) return false;
  Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
  while (m.audioOpener && !m.audioDone && SDL_GetPerformanceCounter() < end) SDL_Delay(1);
  m.InstallAudioWhenReady();
  return m.audioInstalled;
}

}  // namespace host::sdl
