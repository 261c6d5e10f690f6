// SPDX-License-Identifier: MIT
// The browser build's stand-ins for what its libc++ lacks (web/compat): floating-point
// to_chars/from_chars and <coroutine>. Runs in Node.js; prints "N passed, M failed".
#include <charconv>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Runs tables of inputs with known results through std::to_chars and std::from_chars, then drives
// a small coroutine by hand. The three sections report through Check, which adds to these two
// counters and prints the failures. A failed check does not stop the ones after it; main prints
// the totals at the end and turns a failure into exit code 1.
int passed = 0, failed = 0;

void Check(bool ok, const std::string& what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
  }
}

// A form of -1 picks the to_chars overload without a format, and a precision of -1 the one without
// a precision, so one table can drive three overloads. A precision given without a form is
// ignored.
template <class T>
std::string Format(T v, int form = -1, int precision = -1) {
  // The largest double in fixed notation has 309 digits, so it fits with its sign.
  char buf[400];
  std::to_chars_result r = form < 0 ? std::to_chars(buf, buf + sizeof buf, v)
                           : precision < 0 ? std::to_chars(buf, buf + sizeof buf, v, static_cast<std::chars_format>(form))
                                           : std::to_chars(buf, buf + sizeof buf, v, static_cast<std::chars_format>(form), precision);
  // to_chars writes no terminating zero; r.ptr marks where the text ends.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : "error";
}

void ToChars() {
  const int sci = static_cast<int>(std::chars_format::scientific), fixed = static_cast<int>(std::chars_format::fixed);
  struct Case {
    double value;
    int form;
    int precision;
    const char* expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Without a form the shorter notation wins: 100 stays "100" because "1e+02" is longer, while
  // 1e15 becomes "1e+15" instead of sixteen digits.
  const Case cases[] = {
      {0.1, -1, -1, "0.1"},           {0.3, -1, -1, "0.3"},
      {100.0, -1, -1, "100"},         {123456.0, -1, -1, "123456"},
      {1e15, -1, -1, "1e+15"},        {1e-7, -1, -1, "1e-07"},
      {-2.5, -1, -1, "-2.5"},         {0.0, -1, -1, "0"},
      {-0.0, -1, -1, "-0"},           {inf, -1, -1, "inf"},
      {-inf, -1, -1, "-inf"},         {5e-324, -1, -1, "5e-324"},
      {1.7976931348623157e308, -1, -1, "1.7976931348623157e+308"},
      {0.1 + 0.2, -1, -1, "0.30000000000000004"},
      {0.1, sci, -1, "1e-01"},        {123.456, sci, -1, "1.23456e+02"},
      {0.0, sci, -1, "0e+00"},        {1e21, fixed, -1, "1000000000000000000000"},
      {0.00125, fixed, -1, "0.00125"}, {3.14159, fixed, 2, "3.14"},
      {3.14159, sci, 3, "3.142e+00"},
  };
  for (const Case& c : cases) {
    std::string got = Format(c.value, c.form, c.precision);
    Check(got == c.expected, "to_chars(" + std::to_string(c.value) + ") gave " + got + ", not " + c.expected);
  }
  // Floats need their own shortest form: the same value printed as a double would be
  // 0.10000000149011612.
  Check(Format(0.1f) == "0.1", "float 0.1: " + Format(0.1f));
  Check(Format(16777216.f) == "16777216", "float 2^24: " + Format(16777216.f));
  Check(Format(1e10f) == "1e+10", "float 1e10: " + Format(1e10f));
  Check(Format(3.4028235e38f, sci) == "3.4028235e+38", "float max: " + Format(3.4028235e38f, sci));
  // "123.25" needs six characters and gets three. On this error the pointer must be the end of the
  // buffer, and what the buffer holds is not specified.
  char small[3];
  auto r = std::to_chars(small, small + sizeof small, 123.25);
  Check(r.ec == std::errc::value_too_large && r.ptr == small + sizeof small, "a buffer too small says so");
}

void FromChars() {
  struct Case {
    const char* text;
    std::chars_format form;
    std::errc error;
    std::size_t used;  // characters taken
    double value;
  };
  const auto general = std::chars_format::general, fixed = std::chars_format::fixed,
             sci = std::chars_format::scientific, hex = std::chars_format::hex;
  const double inf = std::numeric_limits<double>::infinity();
  // Parsing takes the longest valid start and leaves the rest: "1e" gives 1 from one character
  // because an exponent needs digits, and "infinit" counts as "inf". "1p4" in hex is 1 times 2 to
  // the 4th, 16. Rows that expect an error expect 7, the value v starts with; "1e999" still
  // reports its five characters as taken.
  const Case cases[] = {
      {"1.5", general, {}, 3, 1.5},
      {"-0.25", general, {}, 5, -0.25},
      {".5", general, {}, 2, 0.5},
      {"5.", general, {}, 2, 5},
      {"1e5x", general, {}, 3, 1e5},
      {"1e", general, {}, 1, 1},
      {"1e+", general, {}, 1, 1},
      {"2E-3", general, {}, 4, 2e-3},
      {"inf", general, {}, 3, inf},
      {"-Infinity", general, {}, 9, -inf},
      {"infinit", general, {}, 3, inf},
      {"0x10", general, {}, 1, 0},
      {"1e5", fixed, {}, 1, 1},
      {"1e5", sci, {}, 3, 1e5},
      {"1p4", hex, {}, 3, 16},
      {"ff", hex, {}, 2, 255},
      {"1e999", general, std::errc::result_out_of_range, 5, 7},
      {"", general, std::errc::invalid_argument, 0, 7},
      {" 1", general, std::errc::invalid_argument, 0, 7},
      {"+1", general, std::errc::invalid_argument, 0, 7},
      {"-", general, std::errc::invalid_argument, 0, 7},
      {".", general, std::errc::invalid_argument, 0, 7},
      {"1.5", sci, std::errc::invalid_argument, 0, 7},
      {"e5", general, std::errc::invalid_argument, 0, 7},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    double v = 7;  // left alone on failure
    auto r = std::from_chars(text.data(), text.data() + text.size(), v, c.form);
    // The == holds for infinities but never for NaN, which is why NaN is checked apart from the
    // table.
    bool ok = r.ec == c.error && static_cast<std::size_t>(r.ptr - text.data()) == c.used && v == c.value;
    Check(ok, "from_chars(\"" + text + "\") took " + std::to_string(r.ptr - text.data()) + " giving " + std::to_string(v));
  }
  // "nan(abc)" is eight characters; the z after it must be left unread.
  std::string nan = "nan(abc)z";
  double v = 0;
  auto r = std::from_chars(nan.data(), nan.data() + nan.size(), v);
  Check(std::isnan(v) && r.ptr == nan.data() + 8, "nan with a payload");
  float f = 0;
  std::string big = "3.4028235e38";
  auto rf = std::from_chars(big.data(), big.data() + big.size(), f);
  Check(rf.ec == std::errc() && f == 3.4028235e38f, "float max reads back");
}

// A bare handle to a coroutine's frame. It has no destructor, so whoever holds the Task must
// destroy the frame, and copies of it all refer to the same one.
struct Task {
  struct promise_type {
    int value = 0;
    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // Nothing of the body runs until the first resume.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive, so done() can still be asked; without it the
    // frame would already be gone.
    std::suspend_always final_suspend() noexcept { return {}; }
    // The value sits in the promise until the next yield overwrites it, so the caller reads it
    // between two resumes.
    std::suspend_always yield_value(int v) {
      value = v;
      return {};
    }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

Task Count() {
  for (int i = 1; i <= 3; ++i) co_yield i;
}

void Coroutines() {
  Task t = Count();
  int sum = 0;
  while (true) {
    t.handle.resume();
    // The fourth resume runs off the end without a new value. Testing done() before reading keeps
    // the old 3 from being added again, which would make the sum 9.
    if (t.handle.done()) break;
    sum += t.handle.promise().value;
  }
  Check(sum == 6, "a coroutine yields 1, 2, 3");
  // Dropping the promise type changes the handle's type but not the frame it points to.
  std::coroutine_handle<> plain = t.handle;
  Check(plain.address() == t.handle.address() && plain == t.handle, "handles compare by frame");
  // Both t.handle and plain dangle from here on.
  t.handle.destroy();
  auto noop = std::noop_coroutine();
  noop.resume();
  Check(!noop.done() && static_cast<bool>(noop), "the no-op coroutine never finishes");
}

}  // namespace

int main() {
  ToChars();
  FromChars();
  Coroutines();
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
