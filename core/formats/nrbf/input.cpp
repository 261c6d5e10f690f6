#include "core/formats/nrbf/input.h"

#include "host/base/text.h"

namespace vornix::nrbf::detail {

bool ValidUtf8(std::string_view s) {
  auto p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size(), i = 0;
  while (i < n) {
    // Eight bytes at a time when they are all ASCII or four two-byte sequences (Cyrillic, the
    // bulk of our text): in each 16-bit lane a lead byte 0xC2..0xDF, then a continuation byte.
    if (n - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (!(w & 0x8080808080808080ull)) {
        i += 8;
        continue;
      }
      if ((w & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull) {
        std::uint64_t lead = w & 0x001E001E001E001Eull;  // zero only for the overlong 0xC0 and 0xC1
        if (((lead + 0x7FFF7FFF7FFF7FFFull) & 0x8000800080008000ull) == 0x8000800080008000ull) {
          i += 8;
          continue;
        }
      }
    }
    unsigned char c = p[i];
    if (c < 0x80) {
      i++;
      continue;
    }
    if (c >= 0xC2 && c <= 0xDF) {
      if (n - i < 2 || (p[i + 1] & 0xC0) != 0x80) return false;
      i += 2;
      continue;
    }
    std::size_t extra;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xE0 && c <= 0xEF) {
      extra = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      extra = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (n - i <= extra) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (std::size_t k = 2; k <= extra; k++)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += extra + 1;
  }
  return true;
}

std::string_view Input::Mend(std::string_view s) { return repaired_.emplace_back(host::text::ToUtf8(host::text::ToUtf16(s))); }

}  // namespace vornix::nrbf::detail
