// The terminal's input decoder on any bytes, read as the terminal front end reads them: one
// input after another from the front, waiting for more bytes while a sequence is unfinished
// and taking it as it stands once the escape time has passed. Each input is decoded from a
// buffer of exactly its bytes, so that a read past the end is caught. Checked on every step:
// - "incomplete" comes only while more bytes may come, and takes nothing;
// - anything else takes at least one byte and no more than there are;
// - once the decoder has decided with more bytes to come, neither the end of the escape
//   time nor more bytes behind the input change its decision;
// - a key carries a make code (no release bit) and only the modifier bits there are.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/terminal/terminal_keys.h"

namespace {

constexpr uint8_t all_modifiers = tm_shift | tm_ctrl | tm_alt;

// Decodes `bytes` followed by `more` from a heap block of exactly their size.
TermInput decode_exactly(std::string_view bytes, bool more_may_come, std::string_view more = {}) {
  const size_t size = bytes.size() + more.size();
  std::unique_ptr<char[]> copy(new char[size]);
  std::memcpy(copy.get(), bytes.data(), bytes.size());
  if (!more.empty()) std::memcpy(copy.get() + bytes.size(), more.data(), more.size());
  return decode_terminal_input(std::string_view(copy.get(), size), more_may_come);
}

bool same(const TermInput& a, const TermInput& b) {
  return a.kind == b.kind && a.used == b.used && a.scan == b.scan && a.ch == b.ch &&
         a.mods == b.mods && a.modifier_bit == b.modifier_bit && a.kitty == b.kitty &&
         a.repeat == b.repeat && a.caps_lock == b.caps_lock && a.host_caps == b.host_caps;
}

void check(bool ok) {
  if (!ok) std::abort();
}

// Bytes that could follow an input: the start of another sequence, of a UTF-8 character,
// parts of parameters and final bytes.
constexpr std::string_view continuations[] = {"\x1b", "[", "1", ";", "~", "A", "\xc3"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Every step copies the rest of the input several times over; a longer input is only more
  // of the same steps (the longest sequence the decoder waits for is 64 bytes).
  if (size > 160) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  uint8_t held = 0;
  for (size_t at = 0; at < input.size();) {
    const std::string_view rest = input.substr(at);
    TermInput in = decode_exactly(rest, true);
    if (in.kind == InputKind::incomplete) {
      check(in.used == 0);
      in = decode_exactly(rest, false);  // the escape time has passed
      check(in.kind != InputKind::incomplete);
    } else {
      check(same(decode_exactly(rest, false), in));
      for (std::string_view more : continuations) check(same(decode_exactly(rest, true, more), in));
    }
    check(in.used >= 1 && in.used <= rest.size());
    if (in.kind == InputKind::key || in.kind == InputKind::key_release) {
      check(in.scan < 0x80);
      check((in.mods & ~all_modifiers) == 0);
      check((in.modifier_bit & ~all_modifiers) == 0);
    }
    held = held_modifiers(held, in);
    check((held & ~all_modifiers) == 0);
    at += in.used;
  }
  return 0;
}
