// SPDX-License-Identifier: MIT
#pragma once
// What a server tells the service manager that started it (systemd's sd_notify): that it is
// ready once its port is open, that it reloads or stops, and that its event loop still turns.
// Started any other way (no NOTIFY_SOCKET), it tells nothing.
#include <chrono>
#include <string_view>

namespace brainory::servers {

// status: a line for `systemctl status`.
void NotifyReady(std::string_view status);
// Before settings are read again; NotifyReady once they are (or were kept).
void NotifyReloading();
void NotifyStopping();
// From the event loop itself: a loop that is stuck never pings, and the service manager ends it.
void NotifyWatchdog();
// How often to ping: half the watchdog's time-out, or zero when there is no watchdog.
std::chrono::microseconds WatchdogPeriod();

}  // namespace brainory::servers
