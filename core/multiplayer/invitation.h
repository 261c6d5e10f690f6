// SPDX-License-Identifier: MIT
#pragma once
// An invitation to a room, in the shape of the Play Games client's record.
#include <cstdint>
#include <memory>
#include <string>

#include "core/multiplayer/participant.h"
#include "host/base/date_time.h"

namespace vornix::multiplayer::iigoogleplay {

enum class InvType { RealTime = 0, TurnBased = 1, Unknown = 2 };

const char* ToString(InvType type);

class Invitation {
 public:
  // creationTime: milliseconds since 1970-01-01 00:00 UTC.
  Invitation(InvType invType, std::string invId, std::shared_ptr<Participant> inviter, std::int32_t variant,
             std::int64_t creationTime);

  InvType InvitationType() const { return mInvitationType; }
  const std::string& InvitationId() const { return mInvitationId; }
  // Returns a reference into this object, valid no longer than the invitation itself; the pointer
  // may be null, which ToString allows for.
  const std::shared_ptr<Participant>& Inviter() const { return mInviter; }
  std::int32_t Variant() const { return mVariant; }
  host::DateTime CreationTime() const;
  std::string ToString() const;

 private:
  InvType mInvitationType;
  std::string mInvitationId;
  std::shared_ptr<Participant> mInviter;
  std::int32_t mVariant;
  // Kept as raw milliseconds; CreationTime does the conversion on each call.
  std::int64_t mCreationTime;
};

}  // namespace vornix::multiplayer::iigoogleplay
