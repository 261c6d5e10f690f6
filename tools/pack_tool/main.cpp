// SPDX-License-Identifier: MIT
// brainory-pack: enciphers, deciphers, compiles and lints the game's content packs.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>

#include "core/services/command_line.h"
#include "host/base/data_folder.h"
#include "host/base/log.h"
#include "tools/pack_tool/content_lint.h"
#include "tools/pack_tool/pack_build.h"

namespace fs = std::filesystem;

namespace {

// The key comes from a settings file (or BRAINORY_CONTENT_CIPHER_KEY), never from the
// command line, where other users could read it.
std::string CipherKey(const vornix::SettingsFlags& flags) {
  // The settings are loaded here, on each call, and only the subcommands that cipher make that
  // call. Lint therefore runs without any key being set.
  auto key = flags.Load().Get(vornix::Settings::ContentCipherKey);
  // An empty key stops the command before any output is touched, because the key is an argument
  // and is evaluated before the pack function starts. The throw ends in main's catch as exit
  // status 2.
  if (key.empty())
    throw std::runtime_error("no content cipher key: set content_cipher_key in " + flags.SettingsFile().string());
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"brainory-pack: the content packs of Brainory"};
  // Exactly one subcommand must be given, so one branch of the chain below matches.
  app.require_subcommand(1);
  vornix::SettingsFlags settingsFlags(app, host::ShippedDataFolder() / "settings.json");
  bool quiet = false;
  app.add_flag("-q,--quiet", quiet, "only errors and findings");

  // The subcommands share these variables, which is harmless as only one of them runs. The
  // "content" default matters to lint alone, since the others require the folder.
  std::string in, out, contentDir = "content", assetsDir;
  auto* encipher = app.add_subcommand("encipher", "plain XML -> an enciphered source");
  encipher->add_option("in", in, "plain XML document")->required()->check(CLI::ExistingFile);
  encipher->add_option("out", out, "enciphered source")->required();

  auto* decipher = app.add_subcommand("decipher", "an enciphered source -> plain XML");
  decipher->add_option("in", in, "enciphered source")->required()->check(CLI::ExistingFile);
  decipher->add_option("out", out, "plain XML document")->required();

  auto* sources = app.add_subcommand("sources", "the content folder -> enciphered sources in the assets folder");
  sources->add_option("content", contentDir, "content folder")->required()->check(CLI::ExistingDirectory);
  // No existence check here or in build: WriteSources creates the folder. Compile does check,
  // because it reads its sources from there.
  sources->add_option("assets", assetsDir, "assets folder")->required();

  auto* compile = app.add_subcommand("compile", "enciphered sources -> the compiled files beside them");
  compile->add_option("assets", assetsDir, "assets folder holding the sources")->required()->check(CLI::ExistingDirectory);

  auto* build = app.add_subcommand("build", "sources and compile in one go");
  build->add_option("content", contentDir, "content folder")->required()->check(CLI::ExistingDirectory);
  build->add_option("assets", assetsDir, "assets folder")->required();

  bool stats = false;
  auto* lint = app.add_subcommand("lint", "check the content; exit status 1 on findings");
  // The check applies to a folder named on the command line, not to the default.
  lint->add_option("content", contentDir, "content folder")->check(CLI::ExistingDirectory)->capture_default_str();
  lint->add_flag("--stats", stats, "also print categories, questions per category and input, pictures");
  bool strict = false;
  lint->add_flag("--strict", strict, "warnings fail the check too");

  // The macro returns from main by itself on a bad command line or a help request, so nothing
  // below runs then.
  CLI11_PARSE(app, argc, argv);
  // Findings still print when quiet, because lint writes them to std::cout and not through the
  // log.
  if (quiet) host::Log::SetConsoleEnabled(false);
  try {
    if (*encipher) {
      packtool::EncipherFile(in, out, CipherKey(settingsFlags));
    } else if (*decipher) {
      packtool::DecipherFile(in, out, CipherKey(settingsFlags));
    } else if (*sources) {
      packtool::WriteSources(contentDir, assetsDir, CipherKey(settingsFlags));
    } else if (*compile) {
      packtool::CompileSources(assetsDir, CipherKey(settingsFlags));
    } else if (*build) {
      // One key is read up front for both steps, since compiling has to decipher what WriteSources
      // has just enciphered.
      auto key = CipherKey(settingsFlags);
      packtool::WriteSources(contentDir, assetsDir, key);
      packtool::CompileSources(assetsDir, key);
    } else if (*lint) {
      auto content = packtool::LoadContentFolder(contentDir);
      auto findings = packtool::Lint(content);
      std::cout << packtool::FormatFindings(findings);
      if (stats) std::cout << packtool::Stats(content);
      // Status 1 means the content failed the check, while 2 means the command itself broke, so a
      // script can tell them apart.
      return packtool::Fails(findings, strict) ? 1 : 0;
    }
  } catch (const std::exception& e) {
    std::cerr << "brainory-pack: " << e.what() << "\n";
    return 2;
  }
  return 0;
}
