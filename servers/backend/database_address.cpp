// SPDX-License-Identifier: MIT
#include "servers/backend/database_address.h"

#include <libpq-fe.h>

#include <memory>

#include "servers/backend/storage.h"

namespace brainory::backend {

namespace {

bool StartsWith(const std::string& s, std::string_view prefix) { return s.rfind(prefix, 0) == 0; }

// "keyword=" where keyword is one of libpq's, before any other text.
bool IsKeywordString(const std::string& s) {
  auto eq = s.find('=');
  if (eq == std::string::npos) return false;
  std::string word = s.substr(0, eq);
  while (!word.empty() && (word.front() == ' ' || word.front() == '\t')) word.erase(0, 1);
  while (!word.empty() && (word.back() == ' ' || word.back() == '\t')) word.pop_back();
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> defaults(PQconndefaults(), PQconninfoFree);
  for (auto* o = defaults.get(); o && o->keyword; o++)
    if (word == o->keyword) return true;
  return false;
}

// In a URL the user and password end at the first '@' and may not hold a raw '/' (libpq stops at
// it): either would move part of the password into the host or the database name.
void CheckUrl(const std::string& url) {
  std::size_t start = url.find("://") + 3;
  std::size_t query = url.find('?', start);
  std::string before = url.substr(start, query == std::string::npos ? std::string::npos : query - start);
  std::size_t at = before.rfind('@');
  if (at == std::string::npos) return;
  if (before.find('@') != at || before.find('/') < at)
    throw StorageError(
        "backend_database is a PostgreSQL URL whose user or password holds a raw '/' or '@'; write them %2F and %40 "
        "(the address is not shown: it holds a password)");
}

}  // namespace

DatabaseAddress ParseDatabaseAddress(const std::string& database) {
  DatabaseAddress a;
  a.text = database;
  bool url = StartsWith(database, "postgresql://") || StartsWith(database, "postgres://");
  if (!url && !IsKeywordString(database)) {
    a.shown = "SQLite file " + database;
    return a;
  }
  a.kind = DatabaseAddress::Kind::Postgres;
  if (url) CheckUrl(database);
  char* error = nullptr;
  std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> options(PQconninfoParse(database.c_str(), &error),
                                                                         PQconninfoFree);
  if (!options) {
    // libpq's message quotes the text it could not read, which may be the password.
    PQfreemem(error);
    throw StorageError("backend_database is not a PostgreSQL address libpq can read (not shown: it may hold a password)");
  }
  a.shown = "PostgreSQL";
  for (auto* o = options.get(); o->keyword; o++) {
    if (!o->val || !*o->val) continue;
    bool secret = std::string_view(o->dispchar) == "*" || std::string_view(o->keyword).find("password") != std::string_view::npos;
    if (secret && std::string_view(o->keyword) == "password") a.password = o->val;
    a.shown += std::string(" ") + o->keyword + "=" + (secret ? "***" : o->val);
  }
  return a;
}

std::string Scrub(std::string text, const std::string& secret) {
  if (secret.empty()) return text;
  for (std::size_t at = 0; (at = text.find(secret, at)) != std::string::npos; at += 3) text.replace(at, secret.size(), "***");
  return text;
}

}  // namespace brainory::backend
