// The MS-NRBF reader on pack-shaped records. Any input either reads or is a FormatError; what
// reads must write back to a stream that reads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/formats/nrbf/nrbf.h"
#include "tests/formats/nrbf/test_records.h"

namespace {

template <class T>
void Check(std::span<const std::uint8_t> input) {
  T record;
  try {
    record = vornix::nrbf::Deserialize<T>(input);
  } catch (const vornix::formats::FormatError&) {
    return;
  }
  auto once = vornix::nrbf::Serialize(record);
  auto twice = vornix::nrbf::Serialize(vornix::nrbf::Deserialize<T>(once));
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  Check<nrbf_test::Pack>(input);
  Check<nrbf_test::Progress>(input);
  Check<nrbf_test::Everything>(input);
  return 0;
}
