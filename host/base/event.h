#pragma once
// Multicast notification list: handlers run synchronously in subscription order.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace host {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  // Identifies one subscription; 0 is never issued.
  using Token = std::uint64_t;

  Event() = default;
  // Copying an event would silently duplicate or drop subscribers; owners move or share it.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

  Token Subscribe(Handler handler) {
    if (!handler) return 0;
    auto entry = std::make_shared<Entry>(Entry{++lastToken_, std::move(handler), true});
    entries_.push_back(entry);
    return entry->token;
  }
  Token operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  // Safe from inside a handler of this event: a removed handler is not called again,
  // not even later in the raise that is under way.
  bool Unsubscribe(Token token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->alive = false;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool operator-=(Token token) { return Unsubscribe(token); }

  void Clear() {
    for (auto& e : entries_) e->alive = false;
    entries_.clear();
  }

  bool Empty() const { return entries_.empty(); }
  std::size_t Count() const { return entries_.size(); }

  // Handlers added while raising wait for the next raise; a handler may raise the
  // same event again (re-entry), which runs a fresh pass over the current list.
  void Raise(Args... args) const {
    if (entries_.empty()) return;
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (e->alive) e->handler(args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

 private:
  struct Entry {
    Token token;
    Handler handler;
    bool alive;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  Token lastToken_ = 0;
};

}  // namespace host
