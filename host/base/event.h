// SPDX-License-Identifier: MIT
#pragma once
// Multicast notification list: handlers run synchronously in subscription order.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace host {

// Ends one subscription when it goes (or on Reset). It may outlive the event: once the event
// is gone there is nothing left to end.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
  Subscription(Subscription&& o) noexcept : end_(std::exchange(o.end_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      end_ = std::exchange(o.end_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  void Reset() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }
  explicit operator bool() const { return static_cast<bool>(end_); }

 private:
  std::function<void()> end_;
};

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
  // Subscriptions follow the list to the moved-to event; the moved-from one starts empty.
  Event(Event&& o) noexcept : list_(std::exchange(o.list_, nullptr)) {}
  Event& operator=(Event&& o) noexcept {
    if (this != &o) {
      Clear();
      list_ = std::exchange(o.list_, nullptr);
    }
    return *this;
  }
  ~Event() { Clear(); }

  Token Subscribe(Handler handler) {
    if (!handler) return 0;
    List& l = L();
    auto entry = std::make_shared<Entry>(Entry{++l.lastToken, std::move(handler), true});
    l.entries.push_back(entry);
    return entry->token;
  }
  Token operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  // A subscription that ends itself when the returned object goes.
  [[nodiscard]] Subscription Listen(Handler handler) {
    Token token = Subscribe(std::move(handler));
    if (!token) return {};
    std::weak_ptr<List> list = list_;
    return Subscription([list, token] {
      if (auto l = list.lock()) Remove(*l, token);
    });
  }

  // Safe from inside a handler of this event: a removed handler is not called again,
  // not even later in the raise that is under way.
  bool Unsubscribe(Token token) { return list_ && Remove(*list_, token); }
  bool operator-=(Token token) { return Unsubscribe(token); }

  void Clear() {
    if (!list_) return;
    for (auto& e : list_->entries) e->alive = false;
    list_->entries.clear();
  }

  bool Empty() const { return !list_ || list_->entries.empty(); }
  std::size_t Count() const { return list_ ? list_->entries.size() : 0; }

  // Handlers added while raising wait for the next raise; a handler may raise the
  // same event again (re-entry), which runs a fresh pass over the current list.
  void Raise(Args... args) const {
    if (Empty()) return;
    // The list may go while a handler runs (its owner destroyed); the snapshot keeps it.
    auto keep = list_;
    auto snapshot = keep->entries;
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
  struct List {
    std::vector<std::shared_ptr<Entry>> entries;
    Token lastToken = 0;
  };
  List& L() {
    if (!list_) list_ = std::make_shared<List>();
    return *list_;
  }
  static bool Remove(List& l, Token token) {
    for (auto it = l.entries.begin(); it != l.entries.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->alive = false;
        l.entries.erase(it);
        return true;
      }
    }
    return false;
  }
  std::shared_ptr<List> list_;
};

}  // namespace host
