// SPDX-License-Identifier: MIT
#include "core/formats/nrbf/input.h"

#include "host/base/text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vornix::nrbf::detail {

namespace {

#if defined(__SSE2__)
// Sixteen bytes at a time while they hold only ASCII and two-byte sequences (Cyrillic, the
// bulk of our text): every continuation byte must follow a lead byte 0xC2..0xDF and every
// such lead must be followed by one. Returns where the checked part ends (on a sequence
// boundary), or npos when it found a fault.
std::size_t CheckTwoByteRuns(const unsigned char* p, std::size_t n) {
  const __m128i bias = _mm_set1_epi8(static_cast<char>(0x80));
  std::size_t i = 0;
  unsigned carry = 0;  // the previous block ended with a lead byte
  while (n - i >= 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Signed compares after the bias: byte b maps to b - 0x80.
    __m128i x = _mm_xor_si128(v, bias);
    auto ascii = static_cast<unsigned>(_mm_movemask_epi8(v)) ^ 0xFFFFu;
    auto cont = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(x, _mm_set1_epi8(0x40))));
    cont &= ~ascii & 0xFFFFu;  // 0x80..0xBF: below 0x40 after the bias, and not ASCII
    // 0xC2..0xDF: 0x42..0x5F after the bias.
    auto lead = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpgt_epi8(x, _mm_set1_epi8(0x41)), _mm_cmplt_epi8(x, _mm_set1_epi8(0x60)))));
    if ((ascii | cont | lead) != 0xFFFFu) break;  // a longer sequence or a bad byte: bytewise
    if (cont != (((lead << 1) | carry) & 0xFFFFu)) return std::string_view::npos;
    carry = lead >> 15;
    i += 16;
  }
  return carry ? i - 1 : i;  // a lead byte at the block's end is checked again with its partner
}
#endif

}  // namespace

bool ValidUtf8(std::string_view s) {
  auto p = reinterpret_cast<const unsigned char*>(s.data());
  std::size_t n = s.size(), i = 0;
#if defined(__SSE2__)
  i = CheckTwoByteRuns(p, n);
  if (i == std::string_view::npos) return false;
#endif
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

void FailAt(const char* what, std::size_t offset) { Fail(what, offset); }

void FailWith(const char* before, std::int64_t number, const char* after, std::size_t offset) {
  Fail(before + std::to_string(number) + after, offset);
}

void FailCount(const char* what, std::int32_t n, std::size_t remaining, std::size_t offset) {
  if (n < 0) Fail(std::string("negative ") + what + " " + std::to_string(n), offset);
  Fail(std::string(what) + " " + std::to_string(n) + " exceeds the " + std::to_string(remaining) + " bytes left", offset);
}

std::string_view Input::Mend(std::string_view s) { return repaired_.emplace_back(host::text::ToUtf8(host::text::ToUtf16(s))); }

}  // namespace vornix::nrbf::detail
