// The headless script parser: every command and key form, and errors that name the line.
#include "platform/headless/script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the names of the set bits with '+' in the order of the table, whatever order the script
// used: "Ctrl+!" sets LCtrl and then LShift for the '!', and reads "LShift+LCtrl". The expected
// texts below depend on this order. No bits give an empty string.
std::string mods_text(uint8_t mods) {
  static constexpr std::pair<uint8_t, const char*> names[] = {
      {mod_lshift, "LShift"}, {mod_rshift, "RShift"}, {mod_lctrl, "LCtrl"},
      {mod_rctrl, "RCtrl"},   {mod_lalt, "LAlt"},     {mod_ralt, "RAlt"}};
  std::string out;
  for (const auto& [bit, name] : names)
    if (mods & bit) out += std::string(out.empty() ? "" : "+") + name;
  return out;
}

std::string key_text(const ScriptKey& k) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02x", k.scan);
  std::string text = k.mods ? std::string(hex) + ":" + mods_text(k.mods) : std::string(hex);
  if (k.ch) std::snprintf(hex, sizeof hex, "=%02x", k.ch), text += hex;  // the character alone
  return text;
}

// The commands in a compact form: "key 1e; key 1e:LShift; wait 300".
std::string describe(const std::vector<ScriptCommand>& commands) {
  std::string out;
  for (const ScriptCommand& c : commands) {
    // The separator goes before every command but the first, so an empty list gives "", which is
    // what the empty script is expected to give.
    if (!out.empty()) out += "; ";
    // There is no default: a new ScriptOp needs its own case here, or it would show as nothing but
    // a separator.
    switch (c.op) {
      // "key" gives one command for each key and "burst" one command for all of them, so "key a b"
      // reads "key 1e; key 30" while "burst a b" reads "burst 1e 30".
      case ScriptOp::key:
      case ScriptOp::burst:
        out += c.op == ScriptOp::key ? "key" : "burst";
        for (const ScriptKey& k : c.keys) out.append(" ").append(key_text(k));
        break;
      case ScriptOp::wait:
        out += "wait " + std::to_string(c.ms);
        break;
      case ScriptOp::pace:
        out += "pace " + std::to_string(c.ms);
        break;
      case ScriptOp::hold:
        // hold and release carry their modifier in the command's own mod, not in a ScriptKey.
        out += "hold " + mods_text(c.mod);
        break;
      case ScriptOp::release:
        out += "release " + mods_text(c.mod);
        break;
      case ScriptOp::caps:
        out += c.on ? "caps on" : "caps off";
        break;
      case ScriptOp::snap:
        out += "snap " + c.name;
        break;
      case ScriptOp::quit:
        out += "quit";
        break;
    }
  }
  return out;
}

// A script quoted on one line, for the names of the cases.
std::string quoted(const char* script) {
  std::string out = "\"";
  // Line feeds and carriage returns become visible two-character escapes, which keeps the printed
  // case on one line; other bytes pass through as they are.
  for (const char* p = script; *p; ++p)
    out += *p == '\n' ? "\\n" : *p == '\r' ? "\\r" : std::string(1, *p);
  return out + "\"";
}

struct Case {
  // A script of one or more lines.
  const char* script;
  // The whole text describe() must give, compared exactly; "" means that the script holds no
  // commands.
  const char* commands;
};
// GoogleTest finds this overload through the namespace of Case, so it has to stay beside the type;
// without it a failing case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << quoted(c.script);
}

class ScriptParse : public testing::TestWithParam<Case> {};

TEST_P(ScriptParse, GivesCommands) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // A refused script ends the test here with the parser's message, so that a list left half built
  // is not compared as well.
  ASSERT_TRUE(parse_script(GetParam().script, commands, error)) << error;
  EXPECT_EQ(describe(commands), GetParam().commands);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptParse,
    testing::Values(
        // Single characters, with Shift where a US keyboard needs it.
        Case{"key a", "key 1e"}, Case{"key A", "key 1e:LShift"},
        Case{"key ; : 1 ! + =",
             "key 27; key 27:LShift; key 02; key 02:LShift; key 0d:LShift; key 0d"},
        // Names, matched without regard to case.
        Case{"key Enter Esc Space Tab Backspace", "key 1c; key 01; key 39; key 0f; key 0e"},
        Case{"key F1 F12 Up PgDn Del", "key 3b; key 58; key 48; key 51; key 53"},
        Case{"key enter", "key 1c"},
        // Combinations; a letter behind Ctrl or Alt names the key.
        Case{"key Ctrl+C Ctrl+c", "key 2e:LCtrl; key 2e:LCtrl"},
        Case{"key Alt+F4 Alt+x", "key 3e:LAlt; key 2d:LAlt"},
        Case{"key Ctrl+Alt+Del", "key 53:LCtrl+LAlt"}, Case{"key Shift+Tab", "key 0f:LShift"},
        Case{"key Ctrl++ Ctrl+!", "key 0d:LShift+LCtrl; key 02:LShift+LCtrl"},
        // type: the rest of the line after one space, '#' and spaces included.
        Case{"type Hi, you!",
             "key 23:LShift; key 17; key 33; key 39; key 15; key 18; key 16; "
             "key 02:LShift"},
        Case{"type  #1", "key 39; key 04:LShift; key 02"},
        Case{"burst a B Enter", "burst 1e 30:LShift 1c"},
        // Code page 437's characters above 127 arrive as themselves, in keys and texts.
        Case{"key \xc3\xa4 \xc3\x9f", "key 00=84; key 00=e1"},
        Case{"type Ma\xc3\x9f!", "key 32:LShift; key 1e; key 00=e1; key 02:LShift"},
        Case{"wait 40000\npace 0\npace 120", "wait 40000; pace 0; pace 120"},
        Case{"hold LShift\nhold RCtrl\nrelease LShift\nhold LAlt\nrelease RAlt",
             "hold LShift; hold RCtrl; release LShift; hold LAlt; release RAlt"},
        Case{"caps on\ncaps off", "caps on; caps off"},
        Case{"snap main-menu_2.a\nquit", "snap main-menu_2.a; quit"},
        // Comments, blank lines, indentation and CRLF line ends.
        Case{"# a comment\n\n   \n  key a   # the a key\r\nwait 10 #\r\n", "key 1e; wait 10"},
        Case{"", ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

struct BadCase {
  const char* script;
  // The complete message: the line number, the reason and the line as written, with colons between
  // them.
  const char* error;
};
// A separate overload, since GoogleTest picks the printer by the parameter's type.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << quoted(c.script);
}

class ScriptError : public testing::TestWithParam<BadCase> {};

TEST_P(ScriptError, NamesTheLine) {
  std::vector<ScriptCommand> commands;
  std::string error;
  // This check does not stop the test, so a script accepted by mistake still has its error text
  // compared. What the list holds after a failure is left open.
  EXPECT_FALSE(parse_script(GetParam().script, commands, error));
  EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptError,
    testing::Values(
        BadCase{"key a\n# fine\nfrob 3", "line 3: unknown command \"frob\": frob 3"},
        BadCase{"key a Bogus", "line 1: unknown key \"Bogus\": key a Bogus"},
        BadCase{"key", "line 1: no key given: key"},
        BadCase{"key Ctrl+", "line 1: unknown key \"Ctrl+\": key Ctrl+"},
        BadCase{"burst \xe2\x82\xac", "line 1: unknown key \"\xe2\x82\xac\": burst \xe2\x82\xac"},
        BadCase{"\ntype 5\xe2\x82\xac",
                "line 2: no key types \"\xe2\x82\xac\": type 5\xe2\x82\xac"},
        BadCase{"type", "line 1: no text to type: type"},
        BadCase{"type ab\xff", "line 1: not UTF-8: type ab\xff"},
        BadCase{"wait", "line 1: expected one number of milliseconds: wait"},
        BadCase{"wait -5", "line 1: expected one number of milliseconds: wait -5"},
        BadCase{"wait 5ms", "line 1: expected one number of milliseconds: wait 5ms"},
        BadCase{"pace 1 2", "line 1: expected one number of milliseconds: pace 1 2"},
        BadCase{"wait 99999999999999999999",
                "line 1: expected one number of milliseconds: wait 99999999999999999999"},
        BadCase{"hold Shift",
                "line 1: expected one of LShift RShift LCtrl RCtrl LAlt RAlt: hold Shift"},
        BadCase{"caps", "line 1: expected caps on or caps off: caps"},
        BadCase{"snap ../x",
                "line 1: expected one name of letters, digits, '_', '-' and '.': snap ../x"},
        BadCase{"snap .hidden",
                "line 1: expected one name of letters, digits, '_', '-' and '.': snap .hidden"},
        BadCase{"quit now", "line 1: quit takes nothing: quit now"},
        BadCase{"Key a", "line 1: unknown command \"Key\": Key a"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Script, CommandsKeepTheirLineNumbers) {
  std::vector<ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(parse_script("# start\nkey a b\n\nsnap s\n", commands, error)) << error;
  // Two commands come from "key a b" and one from the snap. The count has to stop the test when it
  // is wrong, because the lines below index the list.
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].line, 2);
  EXPECT_EQ(commands[2].line, 4);
}

}  // namespace
