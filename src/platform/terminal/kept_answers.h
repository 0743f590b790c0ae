// The last few answers of a costly step, for the inputs that come round again: a blinking
// key goes through the same few pictures over and over. Looked up newest first; a new answer
// takes the place of the oldest.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

template <typename T, size_t N>
class KeptAnswers {
 public:
  template <typename Match>
  const T* find(Match match) const {
    for (size_t k = 1; k <= items_.size(); ++k) {
      const T& t = items_[(next_ + items_.size() - k) % items_.size()];
      if (match(t)) return &t;
    }
    return nullptr;
  }
  T& keep(T item) {
    size_t at = next_;  // the oldest, or the end while fewer are kept
    if (at == items_.size())
      items_.push_back(std::move(item));
    else
      items_[at] = std::move(item);
    next_ = (at + 1) % N;
    return items_[at];
  }
  void clear() {
    items_.clear();
    next_ = 0;
  }

 private:
  std::vector<T> items_;
  size_t next_ = 0;
};
