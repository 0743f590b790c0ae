// What terminals send for keys, decoded into PC keys: the escape time, control characters,
// the sequences of xterm, tmux, rxvt and the Linux console, the function-key alternatives,
// and the kitty keyboard protocol's reports.
#include "platform/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/hardware.h"
#include "platform/keymap.h"

namespace {

namespace sc = hw::scan;

// One row of the table: the bytes go in, the other fields are what must come out. `bytes` is a
// std::string because Ctrl+Space sends a single zero byte, which a plain C string would turn into
// an empty input. `what` only names the row in a failure message.
struct Case {
  const char* what;
  std::string bytes;
  uint8_t scan, ch, mods;
  // Zero can stand for the whole input because a decoded key uses at least one byte. Rows with a
  // second key behind the first give the count: "ab" uses 1, and Esc [ A followed by x uses 3.
  size_t used = 0;  // 0: all of `bytes`
};

constexpr uint8_t none = 0;

// Complete inputs, decoded with more bytes possibly on their way.
const Case keys[] = {
    {"letter", "a", 0x1E, 'a', none},
    {"capital", "A", 0x1E, 'A', tm_lshift},
    {"shifted digit", "!", 0x02, '!', tm_lshift},
    {"space", " ", sc::space, ' ', none},
    {"Enter", "\r", sc::enter, 13, none},
    {"Tab", "\t", sc::tab, 9, none},
    {"Backspace as DEL", "\x7f", sc::backspace, 8, none},
    {"Backspace as BS", "\x08", sc::backspace, 8, none},
    {"Ctrl+A", "\x01", 0x1E, 'a', tm_lctrl},
    {"Ctrl+C", "\x03", sc::c, 'c', tm_lctrl},
    {"Ctrl+J (line feed)", "\n", 0x24, 'j', tm_lctrl},
    {"Ctrl+Space", std::string(1, '\0'), sc::space, ' ', tm_lctrl},
    {"Ctrl+\\", "\x1c", 0x2B, '\\', tm_lctrl},
    {"Ctrl+]", "\x1d", 0x1B, ']', tm_lctrl},
    {"UTF-8 e acute", "\xc3\xa9", 0, 0x82, none},
    {"UTF-8 pound sign", "\xc2\xa3", 0, 0x9C, none},
    {"Up", "\x1b[A", sc::up, 0, none},
    {"Down (application mode)", "\x1bOB", sc::down, 0, none},
    {"Right", "\x1b[C", sc::right, 0, none},
    {"Left", "\x1b[D", sc::left, 0, none},
    {"Ctrl+Up", "\x1b[1;5A", sc::up, 0, tm_lctrl},
    {"Shift+Left", "\x1b[1;2D", sc::left, 0, tm_lshift},
    {"Home", "\x1b[H", sc::home, 0, none},
    {"End", "\x1b[F", sc::end, 0, none},
    {"Home (tmux, screen)", "\x1b[1~", sc::home, 0, none},
    {"End (tmux, screen)", "\x1b[4~", sc::end, 0, none},
    {"Home (rxvt)", "\x1b[7~", sc::home, 0, none},
    {"Ins", "\x1b[2~", sc::ins, 0, none},
    {"Del", "\x1b[3~", sc::del, 0, none},
    {"Ctrl+Del", "\x1b[3;5~", sc::del, 0, tm_lctrl},
    {"Alt+Del", "\x1b[3;3~", sc::del, 0, tm_lalt},
    {"Ctrl+Alt+Del", "\x1b[3;7~", sc::del, 0, tm_lctrl | tm_lalt},
    {"Ctrl+Del (rxvt)", "\x1b[3^", sc::del, 0, tm_lctrl},
    {"PgUp", "\x1b[5~", sc::pgup, 0, none},
    {"PgDn", "\x1b[6~", sc::pgdn, 0, none},
    {"F1", "\x1bOP", sc::f1, 0, none},
    {"F2", "\x1bOQ", 0x3C, 0, none},
    {"F3", "\x1bOR", 0x3D, 0, none},
    {"F4", "\x1bOS", 0x3E, 0, none},
    {"Shift+F1", "\x1b[1;2P", sc::f1, 0, tm_lshift},
    {"F1 (rxvt)", "\x1b[11~", sc::f1, 0, none},
    {"F5", "\x1b[15~", 0x3F, 0, none},
    {"F6", "\x1b[17~", 0x40, 0, none},
    {"F9", "\x1b[20~", 0x43, 0, none},
    {"F10", "\x1b[21~", sc::f10, 0, none},
    {"F11", "\x1b[23~", sc::f11, 0, none},
    {"F12", "\x1b[24~", sc::f12, 0, none},
    {"F1 (Linux console)", "\x1b[[A", sc::f1, 0, none},
    {"F5 (Linux console)", "\x1b[[E", 0x3F, 0, none},
    {"Shift+Tab", "\x1b[Z", sc::tab, 0, tm_lshift},
    {"Alt+x", "\x1bx", 0x2D, 0, tm_lalt},
    {"Alt+X", "\x1bX", 0x2D, 0, tm_lalt | tm_lshift},
    {"Alt+Backspace", "\x1b\x7f", sc::backspace, 0, tm_lalt},
    {"Alt+1 is F1",
     "\x1b"
     "1",
     sc::f1, 0, none},
    {"Alt+9 is F9",
     "\x1b"
     "9",
     0x43, 0, none},
    {"Alt+0 is F10",
     "\x1b"
     "0",
     sc::f10, 0, none},
    {"Alt+- is F11", "\x1b-", sc::f11, 0, none},
    {"Alt+= is F12", "\x1b=", sc::f12, 0, none},
    {"keypad Enter (application mode)", "\x1bOM", sc::enter, 13, none},
    {"keypad 7 (application mode)", "\x1bOw", 0x47, '7', none},
    {"modifyOtherKeys Ctrl+Shift+A", "\x1b[27;6;65~", 0x1E, 'A', tm_lctrl | tm_lshift},
    {"modifyOtherKeys Alt+2 is F2", "\x1b[27;3;50~", 0x3C, 0, none},
    {"kitty: a", "\x1b[97u", 0x1E, 'a', none},
    {"kitty: Shift+a with its text", "\x1b[97:65;2;65u", 0x1E, 'A', tm_lshift},
    {"kitty: Ctrl+c", "\x1b[99;5u", sc::c, 'c', tm_lctrl},
    {"kitty: z of a German layout, on the US y key", "\x1b[122::121;;122u", 0x15, 'z', none},
    {"kitty: Enter", "\x1b[13u", sc::enter, 13, none},
    {"kitty: Esc", "\x1b[27u", sc::esc, 27, none},
    {"kitty: Alt+3 is F3", "\x1b[51;3u", 0x3D, 0, none},
    {"kitty: keypad 5", "\x1b[57404u", 0x4C, '5', none},
    {"kitty: Up with an event type", "\x1b[1;1:1A", sc::up, 0, none},
    {"kitty: F3", "\x1b[13~", 0x3D, 0, none},
    {"only the first key is taken", "ab", 0x1E, 'a', none, 1},
    {"a sequence before a key", "\x1b[Ax", sc::up, 0, none, 3},
};

// Runs the table through the decoder with the flag that more bytes may follow, so a complete input
// has to be recognised at once and not held back. The modifier number in a sequence is one more
// than a sum of Shift 1, Alt 2 and Ctrl 4: in Esc [ 3 ; 7 ~ the 7 less 1 is 6, Ctrl and Alt
// together.
TEST(TerminalKeys, DecodesEachKey) {
  for (const Case& c : keys) {
    SCOPED_TRACE(c.what);
    TermInput in = decode_terminal_input(c.bytes, true);
    EXPECT_EQ(in.kind, InputKind::key);
    EXPECT_EQ(in.used, c.used ? c.used : c.bytes.size());
    // The scan code is 0 for a character that the US keyboard has no key for, such as e acute,
    // which then arrives by its code page 437 character alone.
    EXPECT_EQ(in.scan, c.scan);
    // Cursor keys, function keys and Alt combinations carry no character, so Alt+x expects 0 here
    // although its scan code is that of the x key.
    EXPECT_EQ(in.ch, c.ch);
    // The whole set is compared. Where the bytes don't tell left from right, the table expects the
    // left key's bit.
    EXPECT_EQ(in.mods, c.mods);
  }
}

// The BIOS words that the machine forms from them: the break keys become the neutral key
// there, from Ctrl+C's scan code with the Ctrl flag.
TEST(TerminalKeys, GiveTheBiosWordsOfThePc) {
  struct Word {
    std::string bytes;
    uint16_t word;
  };
  // The high byte is the scan code and the low byte the character: 0x1E61 is key 0x1E with 'a'.
  // Ctrl changes either half: Ctrl+A decodes to 'a' but its word ends in 01, and Ctrl+Left gets
  // the scan code 0x73 of its own.
  const Word words[] = {{"a", 0x1E61},
                        {"A", 0x1E41},
                        {"\r", 0x1C0D},
                        {"\x1b[21~", 0x4400},
                        {"\x1b"
                         "1",
                         0x3B00},
                        {"\x01", 0x1E01},
                        {"\x1bx", 0x2D00},
                        {"\x7f", 0x0E08},
                        {"\x1b[3~", 0x5300},
                        {"\x1b[1;5D", 0x7300}};
  for (const Word& w : words) {
    SCOPED_TRACE(w.bytes);
    TermInput in = decode_terminal_input(w.bytes, true);
    // The decoder's modifier bits are not the BIOS's shift flags, so they are translated here
    // before the word is formed. Any bit of tm_shift sets the left Shift flag.
    uint8_t flags = (in.mods & tm_shift ? hw::kf_left_shift : 0) |
                    (in.mods & tm_ctrl ? hw::kf_ctrl : 0) | (in.mods & tm_alt ? hw::kf_alt : 0);
    EXPECT_EQ(bios_key_word(in.scan, in.ch, flags), w.word);
  }
}

// A lone Esc waits for the escape time: it may be the start of a sequence.
TEST(TerminalKeys, EscWaitsForTheEscapeTimeOnly) {
  // Each of these begins an input that the decoder knows: Esc [ [ opens the Linux console's F1 to
  // F5, and C3 is the first of the two bytes of e acute.
  const std::string unfinished[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"};
  for (const std::string& s : unfinished) {
    SCOPED_TRACE(s);
    EXPECT_EQ(decode_terminal_input(s, true).kind, InputKind::incomplete);
  }
  // The same byte as above, with only the flag changed: false says that nothing more is coming,
  // which settles it as the Esc key.
  TermInput esc = decode_terminal_input("\x1b", false);
  EXPECT_EQ(esc.kind, InputKind::key);
  EXPECT_EQ(esc.scan, sc::esc);
  EXPECT_EQ(esc.ch, 27);
  // Alt+[ and Alt+O look like the start of a sequence until the time is up.
  TermInput alt_bracket = decode_terminal_input("\x1b[", false);
  EXPECT_EQ(alt_bracket.scan, 0x1A);
  EXPECT_EQ(alt_bracket.mods, tm_lalt);
  // Only the scan code is checked here, that of the O key.
  EXPECT_EQ(decode_terminal_input("\x1bO", false).scan, 0x18);
  // The rest of a sequence cut short by the time is dropped, not typed.
  TermInput cut = decode_terminal_input("\x1b[1;5", false);
  EXPECT_EQ(cut.kind, InputKind::ignored);
  // All five bytes must be used up. Were only the Esc taken, the next call would read [1;5 as
  // typed characters.
  EXPECT_EQ(cut.used, 5u);
  // Esc pressed twice: the first one on its own.
  TermInput twice = decode_terminal_input("\x1b\x1b", true);
  EXPECT_EQ(twice.scan, sc::esc);
  // The second Esc stays in the input, where it may still begin a sequence.
  EXPECT_EQ(twice.used, 1u);
}

// A report holds the key's number, then the modifiers plus one, then after a colon the event: 1
// pressed, 2 repeated, 3 released. 57441;2 is thus the left Shift key pressed with Shift on.
TEST(TerminalKeys, KittyReportsModifiersCapsLockAndReleases) {
  TermInput shift = decode_terminal_input("\x1b[57441;2u", true);
  EXPECT_EQ(shift.kind, InputKind::key);
  EXPECT_EQ(shift.scan, 0x2A);
  EXPECT_EQ(shift.modifier_bit, tm_lshift);
  EXPECT_TRUE(shift.kitty);

  TermInput right_ctrl_up = decode_terminal_input("\x1b[57448;1:3u", true);
  EXPECT_EQ(right_ctrl_up.kind, InputKind::key_release);
  // The modifiers field is 1, no modifier left, so only the key's number tells which one was
  // released.
  EXPECT_EQ(right_ctrl_up.modifier_bit, tm_rctrl);

  TermInput caps = decode_terminal_input("\x1b[57358;65u", true);
  // The 65 is 1 plus 64, the Caps Lock bit, which is reported in caps_lock.
  EXPECT_EQ(caps.scan, sc::caps_lock);
  EXPECT_TRUE(caps.caps_lock);
  EXPECT_FALSE(decode_terminal_input("\x1b[57358;65:2u", true).kind == InputKind::key_release);
  EXPECT_TRUE(decode_terminal_input("\x1b[57358;65:2u", true).repeat);

  // With Caps Lock on, the text is the capital and says so.
  TermInput a = decode_terminal_input("\x1b[97;65;65u", true);
  // The character comes from the third field, the text 65, and not from the key's number 97. No
  // Shift is reported with it, so `mods` stays empty.
  EXPECT_EQ(a.ch, 'A');
  EXPECT_EQ(a.mods, none);
  EXPECT_TRUE(a.caps_lock);
  EXPECT_TRUE(a.host_caps);

  // Replies from the terminal arrive among the keys and need kinds of their own. Only the question
  // mark sets this one apart from a key report, which also ends in u.
  EXPECT_EQ(decode_terminal_input("\x1b[?31u", true).kind, InputKind::kitty_reply);
  EXPECT_EQ(decode_terminal_input("\x1b[?62;22c", true).kind, InputKind::report);
  EXPECT_EQ(decode_terminal_input("\x1b[O", true).kind, InputKind::focus_out);
}

// The modifier keys held, as a kitty terminal reports them key by key.
TEST(TerminalKeys, KittyTellsWhichModifiersAreHeld) {
  struct Step {
    const char* what;
    std::string bytes;
    uint8_t held;
  };
  // The order matters, as each step starts from the set the one before it left. A capital's
  // modifier field says Shift but not which, so the left one already held is kept; Ctrl+a with no
  // Ctrl held before counts as the left. The last byte decodes as Ctrl+A, yet leaves the set empty
  // because it is no kitty report.
  const Step steps[] = {
      {"left Shift down", "\x1b[57441;2u", tm_lshift},
      {"a capital", "\x1b[97:65;2;65u", tm_lshift},
      {"right Shift down too", "\x1b[57447;2u", tm_lshift | tm_rshift},
      {"left Shift up", "\x1b[57441;2:3u", tm_rshift},
      {"a key without Shift: the right one went up unseen", "\x1b[97u", none},
      {"Ctrl+a, its Ctrl never reported", "\x1b[97;5u", tm_lctrl},
      {"right Alt down", "\x1b[57449;7u", tm_lctrl | tm_ralt},
      {"right Alt repeats", "\x1b[57449;7:2u", tm_lctrl | tm_ralt},
      {"the focus lost", "\x1b[O", none},
      {"a key of another terminal tells nothing", "\x01", none},
  };
  uint8_t held = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    held = held_modifiers(held, decode_terminal_input(s.bytes, true));
    EXPECT_EQ(held, s.held);
  }
}

TEST(TerminalKeys, NoiseIsSkipped) {
  // In turn: focus gained, the start of a paste, a number with no key, a byte that UTF-8 never
  // contains, and a kitty key that has no PC key here.
  const std::string noise[] = {"\x1b[I", "\x1b[200~", "\x1b[99~", "\xff", "\x1b[57376u"};
  for (const std::string& s : noise) {
    SCOPED_TRACE(s);
    TermInput in = decode_terminal_input(s, true);
    EXPECT_EQ(in.kind, InputKind::ignored);
    // A caller that drops the used bytes and decodes again would never get past the noise if this
    // were 0.
    EXPECT_GT(in.used, 0u);
  }
  // A "sequence" longer than any key is given up on.
  std::string endless = "\x1b[" + std::string(100, '1');
  // More bytes may follow, yet the answer must not be `incomplete`: waiting for an end that never
  // comes would swallow the keys typed after it.
  EXPECT_EQ(decode_terminal_input(endless, true).kind, InputKind::ignored);
}

}  // namespace
