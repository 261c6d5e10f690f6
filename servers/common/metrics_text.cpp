// SPDX-License-Identifier: MIT
#include "servers/common/metrics_text.h"

#include <charconv>
#include <cmath>

namespace brainory::servers {

namespace {

// Shortest text that reads back as the same double; Prometheus' words for the rest.
std::string Number(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "+Inf" : "-Inf";
  // The shortest form of a double takes at most 24 characters, so to_chars cannot run out of room
  // here.
  char buffer[32];
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

// A raw newline would end the line early, so it is escaped everywhere; a quote needs it only
// inside a label's quoted value, which is what quote says.
void AppendEscaped(std::string& out, std::string_view text, bool quote) {
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '"' && quote) out += "\\\"";
    else out += c;
  }
}

}  // namespace

void MetricsText::Family(std::string_view name, std::string_view type, std::string_view help) {
  text_ += "# HELP ";
  text_ += name;
  text_ += ' ';
  AppendEscaped(text_, help, false);
  text_ += "\n# TYPE ";
  text_ += name;
  text_ += ' ';
  text_ += type;
  text_ += '\n';
}

void MetricsText::Start(std::string_view name, Labels labels) {
  text_ += name;
  if (labels.size() == 0) return;
  // The first label is preceded by '{' and later ones by ',', giving name{a="1",b="2"}; without
  // labels no braces are written.
  char separator = '{';
  for (auto& [label, value] : labels) {
    text_ += separator;
    text_ += label;
    text_ += "=\"";
    AppendEscaped(text_, value, true);
    text_ += '"';
    separator = ',';
  }
  text_ += '}';
}

// Whole numbers have their own overload, so a large counter is printed digit for digit and not
// rounded through a double.
void MetricsText::Sample(std::string_view name, std::uint64_t value, Labels labels) {
  Start(name, labels);
  text_ += ' ';
  text_ += std::to_string(value);
  text_ += '\n';
}

void MetricsText::Sample(std::string_view name, double value, Labels labels) {
  Start(name, labels);
  text_ += ' ';
  text_ += Number(value);
  text_ += '\n';
}

void LatencyHistogram::Observe(std::chrono::nanoseconds took) {
  double seconds = std::chrono::duration<double>(took).count();
  // Finds the first bound not below the duration: 3 ms passes 0.0005, 0.001 and 0.0025 and stops
  // at index 3 (0.005). A duration equal to a bound belongs to it, and one over 10 s ends at index
  // 14, the +Inf bucket.
  std::size_t i = 0;
  while (i < kBounds.size() && seconds > kBounds[i]) i++;
  buckets_[i].fetch_add(1, std::memory_order_relaxed);
  // A negative duration counts in the first bucket but adds nothing, as the cast would turn it
  // into a huge unsigned sum.
  sumNanoseconds_.fetch_add(static_cast<std::uint64_t>(std::max<std::int64_t>(0, took.count())),
                            std::memory_order_relaxed);
}

std::uint64_t LatencyHistogram::Count() const {
  std::uint64_t n = 0;
  for (auto& b : buckets_) n += b.load(std::memory_order_relaxed);
  return n;
}

void LatencyHistogram::Write(MetricsText& out, std::string_view name, std::string_view label,
                             std::string_view value) const {
  std::string bucket = std::string(name) + "_bucket";
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i <= kBounds.size(); i++) {
    // Buckets holding 2, 0 and 3 are written as 2, 2 and 5.
    cumulative += buckets_[i].load(std::memory_order_relaxed);
    std::string le = "+Inf";
    if (i < kBounds.size()) {
      char buffer[32];
      // Fixed notation keeps the label as 0.0005 where the shortest form would be 5e-04.
      le.assign(buffer, std::to_chars(buffer, buffer + sizeof buffer, kBounds[i], std::chars_format::fixed).ptr);
    }
    if (label.empty()) out.Sample(bucket, cumulative, {{"le", le}});
    else out.Sample(bucket, cumulative, {{label, value}, {"le", le}});
  }
  double sum = static_cast<double>(sumNanoseconds_.load(std::memory_order_relaxed)) / 1e9;
  // The count is the +Inf bucket's, read above, so that the two always agree.
  if (label.empty()) {
    out.Sample(std::string(name) + "_sum", sum);
    out.Sample(std::string(name) + "_count", cumulative);
  } else {
    out.Sample(std::string(name) + "_sum", sum, {{label, value}});
    out.Sample(std::string(name) + "_count", cumulative, {{label, value}});
  }
}

}  // namespace brainory::servers
