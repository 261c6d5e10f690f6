// SPDX-License-Identifier: MIT
#pragma once
// A throwaway PostgreSQL cluster in a fresh temporary folder, reached only through a Unix socket
// in that folder (no TCP port to collide with). PostgreSQL refuses to run as root, so under root
// the cluster belongs to the system's postgres user. Stopped and removed with the object.
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fixtures {

class PostgresCluster {
 public:
  // synchronousCommit false: commits do not wait for the disk (the benchmark's setting).
  explicit PostgresCluster(bool synchronousCommit = true) {
    bin_ = FindBinaries();
    if (bin_.empty()) {
      why_ = "PostgreSQL server binaries not found under /usr/lib/postgresql";
      return;
    }
    static std::atomic<int> counter{0};
    // Short: the socket's path must stay under the system's limit of about 100 bytes.
    dir_ = std::filesystem::path("/tmp") / ("bpg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    if (::geteuid() == 0) {
      passwd* pg = ::getpwnam("postgres");
      if (!pg) {
        why_ = "running as root and the system has no postgres user";
        return;
      }
      runAs_ = "postgres";
      if (::chown(dir_.c_str(), pg->pw_uid, pg->pw_gid) != 0) {
        why_ = "cannot give the cluster folder to postgres";
        return;
      }
    }
    std::string data = (dir_ / "data").string();
    if (!Run({bin_ + "/initdb", "-D", data, "-U", "postgres", "--auth=trust", "-E", "UTF8", "--no-sync"})) {
      why_ = "initdb failed (see " + (dir_ / "initdb.log").string() + ")";
      return;
    }
    std::string options = "-c listen_addresses='' -k " + dir_.string() + " -c fsync=off -c full_page_writes=off" +
                          (synchronousCommit ? "" : " -c synchronous_commit=off") + " -c max_connections=200";
    if (!Run({bin_ + "/pg_ctl", "-D", data, "-o", options, "-l", (dir_ / "server.log").string(), "-w", "-s", "start"})) {
      why_ = "pg_ctl start failed (see " + (dir_ / "server.log").string() + ")";
      return;
    }
    started_ = true;
  }
  ~PostgresCluster() {
    if (started_) Run({bin_ + "/pg_ctl", "-D", (dir_ / "data").string(), "-m", "immediate", "-s", "stop"});
    if (!dir_.empty()) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  bool Ok() const { return started_; }
  const std::string& Why() const { return why_; }
  std::string Url() const { return "postgresql://postgres@/postgres?host=" + dir_.string(); }

 private:
  static std::string FindBinaries() {
    std::string best;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec)) {
      auto bin = entry.path() / "bin";
      if (std::filesystem::exists(bin / "initdb") && std::filesystem::exists(bin / "pg_ctl") &&
          (best.empty() || entry.path().filename().string() > std::filesystem::path(best).parent_path().filename().string()))
        best = bin.string();
    }
    return best;
  }

  // Runs the program (as postgres under root) with its output in the folder's log; true on success.
  bool Run(std::vector<std::string> args) const {
    if (!runAs_.empty()) args.insert(args.begin(), {"runuser", "-u", runAs_, "--"});
    std::string log = (dir_ / (std::filesystem::path(args[runAs_.empty() ? 0 : 4]).filename().string() + ".log")).string();
    pid_t pid = ::fork();
    if (pid == 0) {
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      if (FILE* out = std::freopen(log.c_str(), "a", stdout)) {
        ::dup2(::fileno(out), STDERR_FILENO);
      }
      // PostgreSQL's tools run from a folder the cluster's user may enter.
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  std::string bin_;
  std::filesystem::path dir_;
  std::string runAs_;
  std::string why_;
  bool started_ = false;
};

}  // namespace fixtures
