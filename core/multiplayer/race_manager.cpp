// SPDX-License-Identifier: MIT
#include "core/multiplayer/race_manager.h"

#include <stdexcept>

#include "core/multiplayer/messages/message_game_state.h"
#include "core/net/quiz_server.h"
#include "core/services/dependency_service.h"
#include "core/services/language.h"
#include "host/base/log.h"
#include "host/scene/time.h"

namespace vornix::multiplayer {

using iigoogleplay::RoomClient;
using iigoogleplay::Participant;
using iigoogleplay::ParticipantList;
using server_responses::GameSessionWithQuestions;

#ifdef NDEBUG
// Release builds start with the debug text off, and ShowDebug then returns before both the toast
// and the log line. Errors and warnings go to host::Log directly, so they are logged either way.
bool RaceManager::DebugToasts = false;
#else
bool RaceManager::DebugToasts = true;
#endif

const char* ToString(RaceManager::RaceState state) {
  switch (state) {
    case RaceManager::RaceState::SettingUp: return "SettingUp";
    case RaceManager::RaceState::SyncQuestions: return "SyncQuestions";
    case RaceManager::RaceState::Playing: return "Playing";
    case RaceManager::RaceState::Finished: return "Finished";
    case RaceManager::RaceState::SetupFailed: return "SetupFailed";
    case RaceManager::RaceState::Aborted: return "Aborted";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to RaceState.
  return "?";
}

// Only weak references to the game and the room client are kept, so the manager does not prolong
// their lives; the quiz server is held as a shared pointer. The setup clock starts here and again
// in CreateQuickGame.
RaceManager::RaceManager(std::weak_ptr<game::RaceGame> game, ShowText showToast)
    : server_(DependencyService::GetInstance<QuizServer>()), showToast_(std::move(showToast)), game_(std::move(game)) {
  provider_ = DependencyService::GetInstance<RoomClient>();
  mRoomSetupStartTime = host::Time::TimeSinceStart();
  if (auto game = game_.lock()) {
    // The race ends with the game; DISCONNECTED has set Aborted before it gets here.
    gameOverToken_ = game->GameOverEvent().Subscribe([this] {
      // Only a race in play can finish. A game over in another state, such as Aborted, leaves that
      // state as it is.
      if (mRaceState == RaceState::Playing) mRaceState = RaceState::Finished;
    });
  }
}

RaceManager::~RaceManager() {
  // The subscribed lambda holds a raw this, so it must be gone before the manager is. If the game
  // has already expired, there is nothing left to unsubscribe from.
  if (auto game = game_.lock()) game->GameOverEvent().Unsubscribe(gameOverToken_);
}

// Returns the cached client while it lives, else looks it up again in the registry and caches it.
// Calls that open a room come through here; GetSelf, GetRacers, Send and CleanUp read the cached
// pointer alone and treat an expired one as no client.
std::shared_ptr<RoomClient> RaceManager::Provider() {
  if (auto p = provider_.lock()) return p;
  auto p = DependencyService::GetInstance<RoomClient>();
  if (!p) {
    host::Log::Warning("RaceManager > DependencyService require > IQRealTimeMultiplayerClient");
    return nullptr;
  }
  provider_ = p;
  return p;
}

std::shared_ptr<host::ISocialPlatform> RaceManager::SocialPlatform() {
  if (auto p = socialPlatform_.lock()) return p;
  auto p = DependencyService::GetInstance<host::ISocialPlatform>();
  if (!p) {
    host::Log::Error("RaceManager > DependencyService require > ISocialPlatform");
    return nullptr;
  }
  socialPlatform_ = p;
  return p;
}

float RaceManager::RoomSetupProgress() const {
  // With 20 reported, 12 seconds of waiting give 32 and 50 seconds give 50, because the waiting
  // share stops at 30. With 80 reported and 45 seconds waited the sum is 110, cut to 99, so this
  // value never shows a finished setup.
  float waited = static_cast<float>(host::Time::TimeSinceStart() - mRoomSetupStartTime) * FakeProgressSpeed;
  return std::min(mRoomSetupProgress + std::min(waited, MaxFakeProgress), 99.0f);
}

void RaceManager::CreateQuickGame() {
  auto social = SocialPlatform();
  // Both checks come before the reset below, so a call without a signed-in user or a client leaves
  // the current state and progress untouched.
  if (!social || !social->localUser().authenticated()) return;
  auto provider = Provider();
  if (!provider) return;
  // A new search: its progress starts again.
  mRaceState = RaceState::SettingUp;
  mRoomSetupProgress = 0;
  mRoomSetupStartTime = host::Time::TimeSinceStart();
  provider->CreateQuickGame(MinOpponents, QuickGameOpponents, GameVariant, this);
}

void RaceManager::CreateWithInvitationScreen() {
  if (auto provider = Provider()) provider->CreateWithInvitationScreen(MinOpponents, MaxOpponents, GameVariant, this);
}

void RaceManager::AcceptFromInbox() {
  if (auto provider = Provider()) provider->AcceptFromInbox(this);
}

void RaceManager::AcceptInvitation(const std::string& invitationId) {
  if (auto provider = Provider()) provider->AcceptInvitation(invitationId, this);
}

void RaceManager::CleanUp() {
  if (auto provider = provider_.lock()) provider->LeaveRoom();
  mRaceState = RaceState::Aborted;
}

std::shared_ptr<Participant> RaceManager::GetSelf() {
  auto provider = provider_.lock();
  return provider ? provider->GetSelf() : nullptr;
}

ParticipantList RaceManager::GetRacers() {
  auto provider = provider_.lock();
  return provider ? provider->GetConnectedParticipants() : ParticipantList{};
}

std::shared_ptr<Participant> RaceManager::GetParticipant(const std::string& participantId) {
  auto provider = provider_.lock();
  return provider ? provider->GetParticipant(participantId) : nullptr;
}

// This index is the player number handed to InitRaceAsHost and InitRaceAsClient. Incoming moves
// are numbered by the sender's index in the same list, so devices agree on who is who only while
// their racer lists have the same order.
int RaceManager::GetMyParticipantNumber() {
  auto racers = GetRacers();
  for (std::size_t i = 0; i < racers.size(); i++)
    if (racers[i]->ParticipantId() == mMyParticipantId) return static_cast<int>(i);
  return -1;
}

// Racers without a player are skipped. If two racers share a display name, the first in the list
// wins.
std::shared_ptr<host::IUserProfile> RaceManager::GetParticipantProfile(const std::string& username) {
  for (auto& p : GetRacers())
    if (p->Player() && p->Player()->userName() == username) return p->Player();
  return nullptr;
}

std::shared_ptr<host::IUserProfile> RaceManager::GetParticipantProfileById(const std::string& participantId) {
  for (auto& p : GetRacers())
    if (p->Player() && p->Player()->id() == participantId) return p->Player();
  return nullptr;
}

std::shared_ptr<host::IUserProfile> RaceManager::GetMyParticipantProfile() { return GetParticipantProfileById(mMyParticipantId); }

std::string RaceManager::MyPlayerId() {
  auto self = GetSelf();
  return self && self->Player() ? self->Player()->id() : std::string();
}

std::string RaceManager::PlayerIdOf(const std::string& participantId) {
  auto participant = GetParticipant(participantId);
  return participant && participant->Player() ? participant->Player()->id() : std::string();
}

std::optional<std::string> RaceManager::PlayerUsername() {
  auto social = SocialPlatform();
  if (!social || !social->localUser().authenticated()) return std::nullopt;
  return social->localUser().userName();
}

// The player id is ignored and not sent: the receiver works out the number from the sender's
// participant id. Without a room client, Send throws out of this call to the game.
void RaceManager::ReportMove(int, int question_id, bool isCorrectAnswer, int answerId, int score,
                                          host::TimeSpan setAnswerTime) {
  ShowDebug(">report_player_move;");
  Broadcast(RootCommand::GameMove, MessageGameMove{question_id, isCorrectAnswer, answerId, score, setAnswerTime});
}

void RaceManager::ReportState(int, GameStateKey message, int value) {
  // Custom itself passes and anything below it is refused, so game code cannot send GameStart or
  // ImReady by this route. The manager's own handshake calls Broadcast directly and skips this
  // test.
  if (static_cast<std::int32_t>(message) < static_cast<std::int32_t>(GameStateKey::Custom)) {
    host::Log::Error("EMessageGameState less than 30 now allowed for player initiative broadcast");
    return;
  }
  Broadcast(message, value);
}

void RaceManager::Broadcast(GameStateKey message, int value) {
  Broadcast(RootCommand::GameState, MessageGameState{static_cast<std::int32_t>(message), value});
}

// Common end of the Broadcast overloads. A missing client is an exception, not a silent loss; the
// backend callbacks and the message handler catch and log it, while ReportMove and ReportState let
// it reach their caller.
void RaceManager::Send(std::vector<std::uint8_t> bytes) {
  auto provider = provider_.lock();
  if (!provider) throw std::logic_error("RaceManager > no multiplayer client to send through");
  provider->SendMessageToAll(true, bytes);
}

void RaceManager::ShowDebug(const std::string& text) {
  if (!DebugToasts) return;
  if (showToast_) showToast_(text);
  host::Log::Info(text);
}

QuizServer* RaceManager::Server() {
  // Looks again when the server was not registered at construction. The raw pointer returned stays
  // valid through server_, which owns a share of it.
  if (!server_) server_ = DependencyService::GetInstance<QuizServer>();
  if (!server_) host::Log::Error("RaceManager > DependencyService require > QQuizServer");
  return server_.get();
}

// For steps that make no sense without a game. The destructor and OnPeersDisconnected lock game_
// themselves, because there a missing game is an ordinary case.
std::shared_ptr<game::RaceGame> RaceManager::Game() {
  auto game = game_.lock();
  if (!game) throw std::logic_error("RaceManager > the game is gone");
  return game;
}

// The host lists the participants to the backend by this name, and a client asks for the session
// by it, so both sides must use this one function for the names to match.
std::string RaceManager::DisplayNameOf(const Participant& p) { return p.Player() ? p.Player()->userName() : p.DisplayName(); }

bool RaceManager::IsRacer(const std::string& participantId) {
  for (auto& p : GetRacers())
    if (p->ParticipantId() == participantId) return true;
  return false;
}

void RaceManager::OnRoomConnected(bool success) {
  if (success) {
    ShowDebug("Setup success");
    // Must be set before SetupTrack: the callbacks that receive the backend's session drop it in
    // any other state.
    mRaceState = RaceState::SyncQuestions;
    SetupTrack();
  } else {
    mRaceState = RaceState::SetupFailed;
    ShowDebug("Setup Failed");
    CleanUp();
  }
  OnRoomReady(success);
}

// Resets what belongs to one race, elects the host and takes the host's or the client's path. The
// host asks the backend for a session at once; a client does nothing more until the announcement
// arrives in OnRealTimeMessageReceived.
void RaceManager::SetupTrack() {
  // Comes first so that a backend answer still under way for the previous race no longer matches
  // and is dropped.
  raceNumber_++;
  readyParticipants_.clear();
  started_ = false;
  try {
    auto self = GetSelf();
    auto racers = GetRacers();
    if (!self) throw std::runtime_error("RaceManager > SetupTrack: no local participant");
    if (racers.empty()) throw std::runtime_error("RaceManager > SetupTrack: no racers");
    mMyParticipantId = self->ParticipantId();
    // No message is exchanged for the election: each device takes the first of its own racer list.
    // Two devices with differently ordered lists would choose different hosts.
    hostId_ = racers.front()->ParticipantId();
    iAmHost_ = hostId_ == self->ParticipantId();
    std::string names;
    for (auto& r : racers) names += (names.empty() ? "" : ",") + r->DisplayName();
    ShowDebug("game started! " + names);
    Game()->SetIsMultiplayer(true);
    if (iAmHost_) {
      CreateAndAnnounceSession();
      ShowDebug("Iam HOST: " + std::to_string(racers.size()));
      ShowDebug("Pending sync...");
    } else {
      ShowDebug("Iam CLIENT: " + std::to_string(racers.size()));
      ShowDebug("Wait host...");
    }
  } catch (const std::exception& e) {
    host::Log::Error(e.what());
    ShowDebug(e.what());
  }
}

void RaceManager::CreateAndAnnounceSession() {
  auto racers = GetRacers();
  server_responses::AddGameSessionParams param;
  param.hostname = DisplayNameOf(*racers.front());
  for (auto& r : racers) param.participants.push_back(DisplayNameOf(*r));
  param.variant = 1;
  if (!Server()) return SetupFailed(kSessionFailedText);
  // Held weakly so that a pending answer does not keep the manager alive. This needs the manager
  // to be owned by a shared_ptr; otherwise the weak pointer is empty and the answer is dropped.
  std::weak_ptr<RaceManager> weak = weak_from_this();
  auto race = raceNumber_;
  // The count travels in one byte. Without the cap, 300 racers would wrap round to 44; with it
  // they are sent as 255.
  auto players = static_cast<std::uint8_t>(std::min<std::size_t>(racers.size(), 255));
  server_->AddGameSessionAndGet(param).Then([weak, race, players](const std::shared_ptr<GameSessionWithQuestions>& session) {
    auto self = weak.lock();
    // The answer may come after the room was left, which sets Aborted, or after a new race began,
    // which changes the number. Both are tested because a new race can be in SyncQuestions too.
    if (!self || self->raceNumber_ != race || self->mRaceState != RaceState::SyncQuestions) return;
    if (!session) return self->SetupFailed(kSessionFailedText);
    try {
      MessageGameStartParam start{static_cast<std::int32_t>(session->questions.size()), players, session->id};
      // The host prepares its own game before announcing. If this throws, nothing is sent and the
      // clients do not fetch a session the host could not load.
      self->Game()->InitRaceAsHost(session, self->GetMyParticipantNumber());
      self->Broadcast(RootCommand::QuiestionsSetup, start);
      self->ShowDebug("Im send board position");
    } catch (const std::exception& e) {
      host::Log::Error(std::string("RaceManager > CreateAndAnnounceSession: ") + e.what());
    }
  });
}

void RaceManager::RetrieveGameSession(MessageGameStartParam gameParam) {
  host::Log::Warning(">Retrive_GameSession");
  auto self = GetSelf();
  server_responses::GetGameSessionParams param;
  param.id = gameParam.gameSessionId;
  param.username = self ? DisplayNameOf(*self) : std::string();
  if (!Server()) return SetupFailed(kSessionFailedText);
  std::weak_ptr<RaceManager> weak = weak_from_this();
  auto race = raceNumber_;
  server_->GetGameSession(param).Then([weak, race](const std::shared_ptr<GameSessionWithQuestions>& session) {
    auto me = weak.lock();
    if (!me || me->raceNumber_ != race || me->mRaceState != RaceState::SyncQuestions) return;
    if (!session) return me->SetupFailed(kSessionFailedText);
    try {
      me->Game()->InitRaceAsClient(session, me->GetMyParticipantNumber());
      me->readyParticipants_.insert(me->mMyParticipantId);
      // Sent only after the game took the session, since the host counts this signal as readiness
      // to start. If InitRaceAsClient throws, the catch below logs it and the host keeps waiting
      // for this racer.
      me->Broadcast(GameStateKey::ImReady, 0);
    } catch (const std::exception& e) {
      host::Log::Error(std::string("RaceManager > RetrieveGameSession: ") + e.what());
    }
  });
}

void RaceManager::SetupFailed(std::string_view textKey) {
  std::string text = Tr(textKey);
  host::Log::Error("RaceManager > the race could not be set up: " + text);
  if (showToast_) showToast_(text);
  // The room is left and the state is Aborted before the event is raised, so its handlers may
  // already start something new.
  CleanUp();
  OnRaceSetupFailed();
}

// The first byte picks the command and the record is read from offset 1. The body is decoded
// before the sender is checked, so a malformed message from anyone ends in the catch, which logs
// it and keeps the exception from the room client. An unknown command is ignored without a log
// line.
void RaceManager::OnRealTimeMessageReceived(bool, const std::string& senderId, std::span<const std::uint8_t> data) {
  try {
    if (data.empty()) throw formats::FormatError("an empty message");
    switch (data[0]) {
      case static_cast<std::uint8_t>(RootCommand::QuiestionsSetup): {
        auto param = SocketMessages::FromBytes<MessageGameStartParam>(data, 1);
        if (senderId != hostId_) {
          host::Log::Warning("RaceManager > a session announcement from " + senderId + ", who does not host: dropped");
        } else if (mRaceState == RaceState::SyncQuestions && !iAmHost_) {
          ShowDebug("Im get game session Id");
          RetrieveGameSession(param);
        } else {
          ShowDebug("Error: I give SyncPosition but I'am host or [State != sync pos]");
        }
        return;
      }
      case static_cast<std::uint8_t>(RootCommand::GameMove): {
        auto move = SocketMessages::FromBytes<MessageGameMove>(data, 1);
        auto racers = GetRacers();
        int number = -1;
        // The sender's place among the connected racers becomes the player number, so the third
        // racer is player 2. A sender who has left the list keeps -1 and the move is dropped.
        for (std::size_t i = 0; i < racers.size(); i++)
          if (racers[i]->ParticipantId() == senderId) number = static_cast<int>(i);
        if (number < 0) {
          host::Log::Warning("RaceManager > a move from " + senderId + ", who is not racing: dropped");
          return;
        }
        Game()->RemotePlayerMove(number, senderId, move);
        return;
      }
      case static_cast<std::uint8_t>(RootCommand::GameState): {
        auto state = SocketMessages::FromBytes<MessageGameState>(data, 1);
        auto key = static_cast<GameStateKey>(state.key);
        ShowDebug(ToString(key));
        bool hostOnly = key == GameStateKey::GameStart || key == GameStateKey::ContinueGameAfterWait;
        // For a host-only signal the sender must be the elected host; for others it is enough to
        // be among the connected racers.
        if (hostOnly ? senderId != hostId_ : !IsRacer(senderId)) {
          host::Log::Warning("RaceManager > " + ToString(key) + " from " + senderId +
                             (hostOnly ? ", who does not host" : ", who is not racing") + ": dropped");
          return;
        }
        OnGameStateReceived(key, state.value, senderId);
        return;
      }
      default: return;
    }
  } catch (const std::exception& e) {
    host::Log::Error(std::string("RaceManager > message from ") + senderId + ": " + e.what());
    ShowDebug(e.what());
  }
}

void RaceManager::OnGameStateReceived(GameStateKey key, int value, const std::string& senderId) {
  if (key == GameStateKey::GameStart) {
    mRaceState = RaceState::Playing;
    Game()->ReadyAndStart();
  } else if (key == GameStateKey::ImReady) {
    host::Log::Warning(">Iam Ready!!!");
    readyParticipants_.insert(senderId);
    if (iAmHost_) StartRace();
  }
  // The game receives the handshake signals as well, after the manager has acted on them. On the
  // host, the last ImReady therefore starts the game before the game hears of that signal.
  Game()->ReceiveStateSignal(key, value, senderId);
}

// Called for each ImReady on the host. With racers A (host), B and C, the signal from B returns
// early because C is missing, and the one from C starts the race. The host skips its own id, as it
// never reports ready to itself.
void RaceManager::StartRace() {
  if (started_) return;
  for (auto& r : GetRacers())
    if (r->ParticipantId() != mMyParticipantId && !readyParticipants_.count(r->ParticipantId())) return;
  // A repeated ImReady after this point cannot broadcast the start or start the game a second
  // time. SetupTrack clears the flag for the next race.
  started_ = true;
  Broadcast(GameStateKey::GameStart, 1);
  ShowDebug("I set command GameStart");
  mRaceState = RaceState::Playing;
  Game()->ReadyAndStart();
}

void RaceManager::OnRoomSetupProgress(float percent) {
  mRoomSetupProgress = percent;
  ShowDebug("progress: " + std::to_string(static_cast<int>(percent)));
}

void RaceManager::OnParticipantLeft(std::shared_ptr<Participant>) {}

void RaceManager::OnPeersConnected(const std::vector<std::string>& participantIds) { OnPeersJoined(participantIds); }

void RaceManager::OnPeersDisconnected(const std::vector<std::string>& participantIds) {
  // One racer or none left means nobody to race against. When one of three leaves, two remain and
  // the race goes on.
  bool alone = GetRacers().size() <= 1;
  if (mRaceState == RaceState::Playing && alone) {
    // Set before EndRace, because the game over it leads to would otherwise turn Playing into
    // Finished.
    mRaceState = RaceState::Aborted;
    if (auto game = game_.lock()) game->EndRace(game::GameOverType::DISCONNECTED, participantIds);
  } else if (mRaceState == RaceState::SyncQuestions && alone) {
    SetupFailed(kPeerLeftText);
  }
  OnPeersLeft(participantIds);
}

void RaceManager::OnLeftRoom() {
  // A race played to its end stays Finished when the room is left afterwards; any other state
  // becomes Aborted.
  if (mRaceState != RaceState::Finished) mRaceState = RaceState::Aborted;
}

}  // namespace vornix::multiplayer
