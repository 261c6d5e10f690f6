// SPDX-License-Identifier: MIT
#pragma once
// Small records of the game's own kept as JSON files in the persistent folder (the player's
// preferences, the reports waiting to be sent): written atomically, read with a cap, and a file
// that does not read back as the record is set aside (as name + ".bad") rather than lost.
#include <cstddef>
#include <filesystem>
#include <string>

#include "core/content/safe_files.h"
#include "core/formats/json/json_record.h"
#include "host/base/log.h"

namespace vornix::json_file {

inline constexpr std::size_t kMaxBytes = 1024 * 1024;

// Moves a damaged file aside, replacing an earlier copy; logged.
void SetAside(const std::filesystem::path& path, const std::string& reason);

enum class ReadStatus {
  Read,        // the record is in `out`
  Missing,     // no file
  SetAside,    // read whole and not the record (or too large): moved aside
  Unreadable,  // there but could not be read (logged): left as it is
};

// Reads the record into `out`; `out` keeps its value unless the status is Read.
template <formats::Record T>
ReadStatus Read(const std::filesystem::path& path, T& out) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = files::ReadRegularFile(path, files::Links::Refuse, kMaxBytes);
  } catch (const files::ReadError& e) {
    if (e.Failure() == files::ReadFailure::Missing) return ReadStatus::Missing;
    if (e.Failure() == files::ReadFailure::TooLarge) {
      SetAside(path, e.what());
      return ReadStatus::SetAside;
    }
    host::Log::Error("json_file > " + path.filename().string() + ": " + e.what());
    return ReadStatus::Unreadable;
  }
  try {
    out = json::Read<T>(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    return ReadStatus::Read;
  } catch (const std::exception& e) {
    SetAside(path, e.what());
    return ReadStatus::SetAside;
  }
}

// Replaces the file whole; a failure is logged. Whether it was written.
template <formats::Record T>
bool Write(const std::filesystem::path& path, const T& record) {
  try {
    std::string text = json::Write(record);
    std::filesystem::create_directories(path.parent_path());
    files::WriteAtomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return true;
  } catch (const std::exception& e) {
    host::Log::Error("json_file > could not write " + path.filename().string() + ": " + e.what());
    return false;
  }
}

}  // namespace vornix::json_file
