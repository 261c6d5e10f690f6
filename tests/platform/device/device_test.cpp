// SPDX-License-Identifier: MIT
// The desktop's device identifier: made once, kept, and remade when the kept one is not one.
#include "platform/device/device_info.h"

#include <gtest/gtest.h>

#include "host/base/log.h"
#include "tests/support/temp_folder.h"

TEST(DeviceId, IsMadeOnceAndKeptUntilItIsDamaged) {
  fixtures::TempFolder dir;
  host::LogCapture log;
  std::string id = platform::DeviceUniqueIdentifier(dir / "data");
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(platform::DeviceUniqueIdentifier(dir / "data"), id);
  fixtures::WriteText(dir / "data" / "device.id", "../../etc/passwd\n");
  std::string remade = platform::DeviceUniqueIdentifier(dir / "data");
  EXPECT_NE(remade, id);
  EXPECT_EQ(remade.size(), 32u);
  EXPECT_TRUE(log.Contains(host::LogLevel::Warning, "is not one"));
}
