// brainory-backend: the game's backend server (game sessions of races, players online, feedback).
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>
#include <thread>

#include "host/base/log.h"
#include "host/scene/assets.h"
#include "servers/backend/backend_settings.h"

namespace {

// SIGINT and SIGTERM stop the server from a thread of their own, never inside a signal handler.
std::thread StopOnSignal(brainory::backend::BackendServer& server) {
  // The mask must be set before the server starts its threads: they inherit it, so neither signal
  // can end the process through one of them, and sigwait needs its signals blocked.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  return std::thread([signals, &server] {
    int got = 0;
    // Returns for the first signal only; the signals stay blocked afterwards, so a second Ctrl+C
    // does not cut the shutdown short.
    sigwait(&signals, &got);
    host::Log::Info("backend: stopping");
    server.Stop();
  });
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"The Brainory backend: game sessions of races with their questions, players online and feedback."};
  vornix::SettingsFlags flags(app, host::Assets::Root() / "settings.json", brainory::backend::BackendSettings(),
                              vornix::GameSettings::Omitted);
  // Returns from main by itself for --help or a bad flag.
  CLI11_PARSE(app, argc, argv);
  try {
    auto setup = brainory::backend::SetupFromSettings(flags.Load());
    auto questions = brainory::backend::QuestionBank::Load(setup.questionPack);
    std::shared_ptr<brainory::backend::Storage> storage = brainory::backend::OpenStorage(setup.storage);
    brainory::backend::BackendServer server(setup.server, storage, questions);
    // Bound before the signal thread exists: if Bind threw with that thread unjoined, its
    // destructor would terminate the program instead of reaching the catch below.
    int port = server.Bind();
    auto stopper = StopOnSignal(server);
    host::Log::Info("backend: " + std::to_string(questions->Size()) + " race questions from " +
                    setup.questionPack.string() + "; " + storage->Describe());
    host::Log::Info("backend: listening on http://" + setup.server.address + ":" + std::to_string(port));
    server.Run();
    // The thread holds a reference to server, so it has to end before this block destroys the
    // server.
    stopper.join();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "brainory-backend: " << e.what() << "\n";
    return 1;
  }
}
