// SPDX-License-Identifier: MIT
#include "core/multiplayer/participant.h"

#include <algorithm>
#include <typeinfo>

namespace vornix::multiplayer::iigoogleplay {

// Gives participants their text form, identity and order. Equality, hash and order rest on the
// participant id alone, so name, status and player play no part in them. Sorting goes through
// CompareTo to a comparison that folds case first.
const char* ToString(ParticipantStatus status) {
  switch (status) {
    case ParticipantStatus::NotInvitedYet: return "NotInvitedYet";
    case ParticipantStatus::Invited: return "Invited";
    case ParticipantStatus::Joined: return "Joined";
    case ParticipantStatus::Declined: return "Declined";
    case ParticipantStatus::Left: return "Left";
    case ParticipantStatus::Finished: return "Finished";
    case ParticipantStatus::Unresponsive: return "Unresponsive";
    case ParticipantStatus::Unknown: return "Unknown";
  }
  return "Unknown";
}

Participant::Participant(std::string displayName, std::string participantId, ParticipantStatus status,
                         std::shared_ptr<iigoogleplay::Player> player, bool connectedToRoom)
    : mDisplayName(std::move(displayName)), mParticipantId(std::move(participantId)), mStatus(status),
      mPlayer(std::move(player)), mIsConnectedToRoom(connectedToRoom) {}

namespace {

// Folds ASCII letters only, whatever the locale; other bytes pass unchanged.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case first decides only when the folded texts are equal; then lower case comes first.
int CultureCompare(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; i++) {
    char x = Fold(a[i]), y = Fold(b[i]);
    // The first folded difference decides: "a" comes before "B", though raw bytes would say the
    // opposite. The unsigned casts put bytes from 0x80 up after ASCII even where char is signed.
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
  }
  // With an equal folded prefix the shorter text comes first, so "AB" precedes "abc" before case
  // is looked at.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < n; i++) {
    if (a[i] != b[i]) return a[i] > b[i] ? -1 : 1;  // 'a' (0x61) before 'A' (0x41)
  }
  // Only identical texts get here, so a zero from CompareTo means the same id.
  return 0;
}

}  // namespace

int Participant::CompareTo(const Participant& other) const { return CultureCompare(mParticipantId, other.mParticipantId); }

bool Participant::Equals(const Participant* other) const {
  if (other == this) return true;
  // The null test must come before typeid, which throws on a dereferenced null pointer.
  if (!other || typeid(*other) != typeid(Participant)) return false;
  return mParticipantId == other->mParticipantId;
}

std::size_t Participant::GetHashCode() const { return std::hash<std::string>{}(mParticipantId); }

std::string Participant::ToString() const {
  return "[Participant: '" + mDisplayName + "' (id " + mParticipantId + "), status=" + iigoogleplay::ToString(mStatus) +
         ", player=" + (mPlayer ? mPlayer->ToString() : std::string("NULL")) +
         ", connected=" + (mIsConnectedToRoom ? "True" : "False") + "]";
}

void SortParticipants(ParticipantList& list) {
  // Entries must not be null, as the comparison dereferences both. Equal ids keep their earlier
  // order.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->CompareTo(*b) < 0; });
}

}  // namespace vornix::multiplayer::iigoogleplay
