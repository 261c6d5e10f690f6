// SPDX-License-Identifier: MIT
#include "servers/common/service_manager.h"

#include <systemd/sd-daemon.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include "servers/common/server_log.h"

namespace brainory::servers {

namespace {

void Notify(const std::string& state) {
  int sent = sd_notify(0, state.c_str());
  if (sent < 0)
    Log(host::LogLevel::Warning, "service manager: notify failed",
        "service manager: cannot tell it " + state.substr(0, state.find('=')) + ": " + std::strerror(-sent));
}

}  // namespace

void NotifyReady(std::string_view status) { Notify("READY=1\nSTATUS=" + std::string(status)); }

void NotifyReloading() {
  // The time tells a reload from the one before it (systemd asks for it from version 253).
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t us = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000;
  Notify("RELOADING=1\nMONOTONIC_USEC=" + std::to_string(us) + "\nSTATUS=reloading the settings");
}

void NotifyStopping() { Notify("STOPPING=1\nSTATUS=stopping"); }

void NotifyWatchdog() { Notify("WATCHDOG=1"); }

std::chrono::microseconds WatchdogPeriod() {
  std::uint64_t us = 0;
  if (sd_watchdog_enabled(0, &us) <= 0) return std::chrono::microseconds(0);
  // A time-out of a few microseconds must not make the loops spin.
  return std::max<std::chrono::microseconds>(std::chrono::milliseconds(1), std::chrono::microseconds(us / 2));
}

}  // namespace brainory::servers
