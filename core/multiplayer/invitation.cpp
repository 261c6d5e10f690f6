// SPDX-License-Identifier: MIT
#include "core/multiplayer/invitation.h"

namespace vornix::multiplayer::iigoogleplay {

// Gives an invitation its text form and turns its creation time into a UTC date. The inviter is
// shared and may be null.
const char* ToString(InvType type) {
  switch (type) {
    case InvType::RealTime: return "RealTime";
    case InvType::TurnBased: return "TurnBased";
    case InvType::Unknown: return "Unknown";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

Invitation::Invitation(InvType invType, std::string invId, std::shared_ptr<Participant> inviter, std::int32_t variant,
                       std::int64_t creationTime)
    : mInvitationType(invType), mInvitationId(std::move(invId)), mInviter(std::move(inviter)), mVariant(variant),
      mCreationTime(creationTime) {}

host::DateTime Invitation::CreationTime() const {
  static const host::DateTime epoch(1970, 1, 1, 0, 0, 0, 0, host::DateTimeKind::Utc);
  // TimeSpan takes ticks, so the milliseconds are scaled first: 1500 gives 00:00:01.5 on 1 January
  // 1970.
  return epoch + host::TimeSpan(mCreationTime * host::TimeSpan::TicksPerMillisecond);
}

std::string Invitation::ToString() const {
  // The qualified call is needed because the member ToString hides the free one. A null inviter
  // prints as empty text.
  return std::string("[Invitation: InvitationType=") + iigoogleplay::ToString(mInvitationType) +
         ", InvitationId=" + mInvitationId + ", Inviter=" + (mInviter ? mInviter->ToString() : std::string()) +
         ", Variant=" + std::to_string(mVariant) + "]";
}

}  // namespace vornix::multiplayer::iigoogleplay
