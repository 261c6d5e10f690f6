// SPDX-License-Identifier: MIT
// The MS-NRBF reader on pack-shaped records (the property is in round_trip.h).
#include <cstdint>
#include <span>

#include "fuzz/round_trip.h"
#include "tests/core/formats/nrbf/test_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  fuzz::CheckRoundTrip<nrbf_test::Pack>(input);
  fuzz::CheckRoundTrip<nrbf_test::Progress>(input);
  fuzz::CheckRoundTrip<nrbf_test::Everything>(input);
  return 0;
}
