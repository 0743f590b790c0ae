// keystrelle-report --html and the SVG chart: the page against its golden copy, well formed
// and self-contained; the keyboard of every layout file; the first-time, damaged and
// refused cases; and the page as a real browser shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "golden_files.h"
#include "read_text.h"
#include "report/heat_map.h"
#include "report/layout_keys.h"
#include "report/page_text.h"
#include "report/practice_calendar.h"
#include "report/progress_page.h"
#include "report/trend_chart.h"
#include "report_fixture.h"

namespace {

namespace fs = std::filesystem;

// The first program of that name on PATH, or an empty path.
fs::path on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (size_t at = 0; at <= dirs.size();) {
    size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
    if (end > at && access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

class ReportPage : public testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ks-page-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the built command with data_dir `data` (the test folder by default) on the fixed
  // day; its exit status.
  int report(const std::string& args, const fs::path& data = {}) {
    std::string command = "cd '" + dir_.string() + "' && env KSSPEC='" +
                          (data.empty() ? dir_ : data).string() + "' KEYSTRELLE_CLOCK='" +
                          page_clock + "' " KS_BIN_DIR "/keystrelle-report " + args +
                          " >stdout 2>stderr </dev/null";
    int status = std::system(command.c_str());
    out_ = read_text(dir_ / "stdout");
    err_ = read_text(dir_ / "stderr");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  std::string out_, err_;
};

TEST_F(ReportPage, PageOfTheFixtureIsItsGoldenCopyWellFormedAndSelfContained) {
  write_page_fixture(dir_);
  ASSERT_EQ(report("--html"), 0) << err_;
  fs::path page = dir_ / "REPORT.html";
  EXPECT_EQ(out_, "Your progress page is in\n  " + page.string() +
                      "\nOpen it in a browser, for instance with: xdg-open " + page.string() +
                      "\n");
  expect_golden_file(page, "report_page.html");
  std::string html = read_text(page);
  EXPECT_EQ(html.rfind(std::string(page_mark) + "\n", 0), 0u);
  // Nothing from anywhere else, and no script.
  for (const char* absent : {"http", "//", "<script", "@import", "url("})
    EXPECT_EQ(html.find(absent), std::string::npos) << absent;
  // The planted weak keys: j missed most, p slowest.
  EXPECT_NE(html.find("<title>J: asked 48, right 29, missed 19 (39.6%); typed instead: k 10, h 9"),
            std::string::npos);
  EXPECT_NE(html.find("ms (90th percentile)</title><rect class=\"h5\""), std::string::npos);
  if (on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(run("xmllint --noout '" + page.string() + "'"), 0);
}

TEST_F(ReportPage, EmptyDataFolderGivesThePageThatSaysHowToStart) {
  fs::path data = dir_ / "keystrelle";  // not made yet
  ASSERT_EQ(report("--html", data), 0) << err_;
  EXPECT_EQ(err_, "");
  std::string html = read_text(data / "REPORT.html");
  EXPECT_NE(html.find("<h2>Nothing saved yet</h2>"), std::string::npos);
  EXPECT_NE(html.find("Save Typing Statistics"), std::string::npos);
  for (const char* absent : {"id=\"keyboard\"", "id=\"trends\"", "id=\"calendar\""})
    EXPECT_EQ(html.find(absent), std::string::npos) << absent;
}

TEST_F(ReportPage, DamagedFilesGiveThePageFromWhatIsSoundAndNameTheRest) {
  write_page_fixture(dir_);
  std::string history = read_text(dir_ / "HISTORY.HST");
  history[28] = 'X';  // the second record's tag
  std::ofstream(dir_ / "HISTORY.HST", std::ios::binary) << history << "xy";
  std::ofstream(dir_ / "KEYSTATS.CSV", std::ios::binary | std::ios::app) << "2026-03-12,a\n";
  EXPECT_EQ(report("--html page.html"), 3);
  EXPECT_NE(err_.find("HISTORY.HST is damaged: record 2 is damaged"), std::string::npos) << err_;
  // The two bytes after the last whole record are what a crash leaves: noted, not damage.
  EXPECT_NE(err_.find("HISTORY.HST: the file ends in 2 bytes"), std::string::npos) << err_;
  std::string html = read_text(dir_ / "page.html");
  for (const char* named : {"<li>HISTORY.HST: record 2 is damaged and left out</li>",
                            "<li>KEYSTATS.CSV: line 530 does not have the 6 fields", "<b>29</b>",
                            "id=\"trends\"", "id=\"keyboard\"", "id=\"calendar\""})
    EXPECT_NE(html.find(named), std::string::npos) << named;
}

TEST_F(ReportPage, CourseProgressGivesItsTableAndAForeignFileIsNamed) {
  write_page_fixture(dir_);
  fs::copy_file(golden_dir / "course_progress_vgakybd.txt", dir_ / "COURSE.TXT");
  ASSERT_EQ(report("--html page.html"), 0) << err_;
  std::string html = read_text(dir_ / "page.html");
  for (const char* shown : {"<h2>Your course</h2>", "<h3>vgakybd: 3 of 20 lessons passed</h3>",
                            "<td>1. Home keys a s d f j k l ;</td><td>95% at 10 WPM</td>"
                            "<td>100% at 80 WPM</td><td>2026-03-05</td><td>1</td>"})
    EXPECT_NE(html.find(shown), std::string::npos) << shown;
  if (!on_path("xmllint").empty()) {
    EXPECT_EQ(run("xmllint --noout '" + (dir_ / "page.html").string() + "'"), 0);
  }

  std::ofstream(dir_ / "COURSE.TXT") << "my own notes\n";
  EXPECT_EQ(report("--html page.html"), 3);
  html = read_text(dir_ / "page.html");
  EXPECT_EQ(html.find("id=\"course\""), std::string::npos);
  EXPECT_NE(html.find("<li>COURSE.TXT: "), std::string::npos);
  EXPECT_EQ(read_text(dir_ / "COURSE.TXT"), "my own notes\n");
}

TEST_F(ReportPage, OnlyTheReportsOwnFilesAreReplaced) {
  write_page_fixture(dir_);
  struct refused_case {
    const char* args;
    const char* file;
  };
  for (const refused_case& c : {refused_case{"--html notes.html", "notes.html"},
                                refused_case{"--chart drawing.svg", "drawing.svg"}}) {
    SCOPED_TRACE(c.args);
    std::ofstream(dir_ / c.file) << "<!-- mine -->\nkeep me\n";
    EXPECT_EQ(report(c.args), 4);
    EXPECT_NE(err_.find("will not replace " + std::string(c.file) +
                        ": it is not a file that keystrelle-report wrote"),
              std::string::npos)
        << err_;
    EXPECT_EQ(read_text(dir_ / c.file), "<!-- mine -->\nkeep me\n");
    fs::remove(dir_ / c.file);
    EXPECT_EQ(report(c.args), 0) << err_;  // a new file, then its own one again
    EXPECT_EQ(report(c.args), 0) << err_;
    EXPECT_NE(read_text(dir_ / c.file), "");
  }
  fs::create_directory(dir_ / "folder.html");
  EXPECT_EQ(report("--html folder.html"), 4);
  EXPECT_NE(err_.find("will not replace folder.html: it is a folder"), std::string::npos) << err_;
}

TEST_F(ReportPage, ChartFileKindFollowsItsEnding) {
  write_page_fixture(dir_);
  EXPECT_EQ(report("--chart chart.SVG"), 0) << err_;
  std::string svg = read_text(dir_ / "chart.SVG");
  EXPECT_EQ(
      svg.rfind(std::string(chart_svg_mark) + "\n<svg xmlns=\"http://www.w3.org/2000/svg\"", 0),
      0u);
  for (const char* part : {"Net words per minute", "Accuracy, percent", "class=\"average\"",
                           ">Drills</text>", ">Timed</text>"})
    EXPECT_NE(svg.find(part), std::string::npos) << part;
  EXPECT_EQ(report("--chart chart.png"), 0) << err_;
  EXPECT_EQ(read_text(dir_ / "chart.png").substr(1, 3), "PNG");
  for (const char* wrong : {"chart.txt", "chart"}) {
    EXPECT_EQ(report(std::string("--chart ") + wrong), 1);
    EXPECT_NE(err_.find("ending in .svg or .png"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ / wrong));
  }
  if (on_path("xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
  EXPECT_EQ(run("xmllint --noout '" + (dir_ / "chart.SVG").string() + "'"), 0);
}

TEST_F(ReportPage, EveryLayoutFileGivesItsKeysWithLegends) {
  for (const char* name : {"vgakybd", "uk", "dvorak", "colemak", "de", "fr", "es", "sv"}) {
    SCOPED_TRACE(name);
    layout_keys layout = read_layout_keys(std::string(KS_SHARE_DIR "/") + name + ".fil");
    ASSERT_EQ(layout.error, "");
    EXPECT_EQ(layout.width, 640);
    std::set<int> letters;
    for (const drawn_key& k : layout.keys) {
      EXPECT_FALSE(k.legend.empty() && (k.characters.empty() || k.characters.front() != ' '))
          << key_label(k);
      EXPECT_TRUE(k.x1 >= 0 && k.x2 < layout.width && k.y1 >= 0 && k.y2 < layout.height);
      for (uint8_t c : k.characters)
        if (c >= 'a' && c <= 'z') {
          EXPECT_TRUE(letters.insert(c).second) << c;
        }
    }
    EXPECT_EQ(letters.size(), 26u);
  }
  layout_keys us = read_layout_keys(KS_SHARE_DIR "/vgakybd.fil");
  std::set<std::string> labels;
  for (const drawn_key& k : us.keys) labels.insert(key_label(k));
  for (const char* label : {"A", "1 !", "; :", "Space", "Enter", "Shift", "Caps Lock", "Tab"})
    EXPECT_TRUE(labels.count(label)) << label;
  // The keys of a keyboard's own letters, and its dead keys.
  layout_keys de = read_layout_keys(KS_SHARE_DIR "/de.fil");
  labels.clear();
  for (const drawn_key& k : de.keys) labels.insert(key_label(k));
  for (const char* label : {"Ä", "Ö", "Ü", "Z", "ß ? \\", "Dead key"})
    EXPECT_TRUE(labels.count(label)) << label;
  EXPECT_EQ(de.language, "de");
  EXPECT_TRUE(de.high_keys && !us.high_keys && us.language.empty());

  // A layout cut short, and one that is missing.
  std::string bytes = read_text(KS_SHARE_DIR "/vgakybd.fil");
  std::ofstream(dir_ / "cut.fil", std::ios::binary) << bytes.substr(0, bytes.size() - 10);
  EXPECT_NE(read_layout_keys((dir_ / "cut.fil").string()).error.find("is damaged"),
            std::string::npos);
  write_page_fixture(dir_);
  EXPECT_EQ(report("--html --layout nosuch"), 2);
  EXPECT_NE(err_.find("cannot open the keyboard layout"), std::string::npos) << err_;
  EXPECT_NE(read_text(dir_ / "REPORT.html").find("cannot open the keyboard layout"),
            std::string::npos);
  EXPECT_EQ(report("--html --layout ../x"), 1);
  EXPECT_EQ(report("--layout uk --csv"), 1);
}

// The page of the German keyboard shows its own letters' keys with their figures.
TEST_F(ReportPage, TheGermanKeyboardShowsItsOwnLetters) {
  std::string csv = "date,time,selection,expected,typed,ms\n";
  for (int i = 0; i < 6; ++i)
    for (const char* c : {"ä", "ö", "s"})
      csv += std::string("2026-03-05,14:02:31,15,") + c + "," +
             (c == std::string("ä") && i < 3 ? "a" : c) + ",200\n";
  std::ofstream(dir_ / "KEYSTATS.CSV") << csv;
  ASSERT_EQ(report("--html --layout de"), 0) << err_;
  std::string html = read_text(dir_ / "REPORT.html");
  EXPECT_NE(html.find("The German keyboard"), std::string::npos);
  EXPECT_NE(html.find("<title>Ä: asked 6, right 3, missed 3 (50.0%); typed instead: a 3"),
            std::string::npos);
  EXPECT_NE(html.find("<title>Ö: asked 6, right 6, missed 0 (0.0%)"), std::string::npos);
  EXPECT_EQ(html.find("Typed but not on this keyboard"), std::string::npos);
  // The US keyboard has no such keys.
  ASSERT_EQ(report("--html us.html"), 0) << err_;
  EXPECT_NE(read_text(dir_ / "us.html").find("Typed but not on this keyboard: ä, ö."),
            std::string::npos);
}

TEST(ReportPageParts, KeyRecordFieldsFindTheirKeys) {
  const std::pair<const char*, int> cases[] = {
      {"a", 'a'},  {"Space", ' '}, {"Enter", 10}, {"Tab", 9}, {"Backspace", 8}, {"~", '~'},
      {"é", 0x82}, {"€", -1},      {"0x00", -1},  {"ab", -1}, {"", -1}};
  for (const auto& [field, code] : cases) EXPECT_EQ(key_record_code(field), code) << field;
}

TEST(ReportPageParts, ColourClassesOfMissesAndTimes) {
  struct class_case {
    int asked, right, median, miss, time;
  };
  const class_case cases[] = {{0, 0, 0, -1, -1},     {200, 199, 150, 0, 0}, {100, 98, 250, 1, 1},
                              {100, 95, 399, 2, 2},  {100, 91, 400, 3, 3},  {100, 85, 700, 4, 4},
                              {100, 60, 2000, 5, 5}, {10, 0, 0, 5, -1}};
  for (const class_case& c : cases) {
    key_summary k;
    k.asked = c.asked, k.right = c.right, k.median_ms = c.median, k.timed = c.median ? 1 : 0;
    EXPECT_EQ(miss_class(k), c.miss) << c.asked << " " << c.right;
    EXPECT_EQ(time_class(k), c.time) << c.median;
  }
  std::vector<int> times = {500, 100, 300, 200, 400, 900, 600, 700, 800, 1000};
  EXPECT_EQ(percentile(times, 0.5), 600);
  EXPECT_EQ(percentile(times, 0.9), 900);
}

TEST(ReportPageParts, DaysAndStreaks) {
  for (int32_t date : {19700101, 20000229, 20261231, 20270101})
    EXPECT_EQ(date_of_day(day_number(date)), date);
  EXPECT_EQ(day_number(19700101), 0);
  for (int32_t bad : {20260230, 20250229, 20261301, 20260100, 0}) EXPECT_EQ(day_number(bad), -1);

  auto on = [](std::vector<int32_t> dates) {
    std::vector<history_data> runs;
    for (int32_t d : dates) {
      history_data r{};
      r.run_date = d;
      runs.push_back(r);
    }
    return runs;
  };
  struct streak_case {
    const char* what;
    std::vector<int32_t> dates;
    int current, longest;
  };
  const streak_case cases[] = {
      {"none", {}, 0, 0},
      {"up to today", {20260314, 20260315, 20260316, 20260316}, 3, 3},
      {"up to yesterday", {20260310, 20260311, 20260312, 20260315}, 1, 3},
      {"over a month's end", {20260227, 20260228, 20260301, 20260302}, 0, 4},
      {"a gap", {20260313, 20260316}, 1, 1},
  };
  for (const streak_case& c : cases) {
    streaks s = practice_streaks(on(c.dates), 20260316);
    EXPECT_EQ(s.current, c.current) << c.what;
    EXPECT_EQ(s.longest, c.longest) << c.what;
  }
}

// --- The page in a real browser ------------------------------------------------------------

class ReportPageInBrowser : public ReportPage {
 protected:
  void SetUp() override {
    ReportPage::SetUp();
    chromium_ = on_path("chromium");
    if (chromium_.empty()) GTEST_SKIP() << "chromium is not installed";
  }
  // Chromium headless on `page` with a fresh profile, and `what` (--screenshot=..., --dump-dom).
  int browse(const fs::path& page, int width, int height, const std::string& what,
             const std::string& out) {
    std::string profile = (dir_ / ("profile-" + std::to_string(width))).string();
    std::string command =
        "'" + chromium_.string() +
        "' --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--hide-scrollbars --force-color-profile=srgb --user-data-dir='" +
        profile + "' --window-size=" + std::to_string(width) + "," + std::to_string(height) + " " +
        (geteuid() == 0 ? "--no-sandbox " : "") + what + " 'file://" + page.string() + "' >'" +
        out + "' 2>'" + (dir_ / "chromium.log").string() + "'";
    return run(command);
  }
  fs::path chromium_;
};

TEST_F(ReportPageInBrowser, HeatMapAndTrendsAreDrawnAndNothingOverflows) {
  write_page_fixture(dir_);
  ASSERT_EQ(report("--html page.html"), 0) << err_;
  fs::path page = dir_ / "page.html";
  ASSERT_EQ(browse(page, 1280, 2400, "--screenshot=" + (dir_ / "shot.png").string(),
                   (dir_ / "shot.out").string()),
            0)
      << read_text(dir_ / "chromium.log");
  int w = 0, h = 0;
  std::vector<uint8_t> px = picture_pixels(dir_ / "shot.png", w, h);
  ASSERT_FALSE(px.empty());
  auto colour = [&](int x, int y) {
    const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  };

  // The first keyboard: the region of its case colour that the first such pixel is in.
  layout_keys layout = read_layout_keys(KS_SHARE_DIR "/vgakybd.fil");
  ASSERT_EQ(layout.error, "");
  int x0 = -1, y0 = -1;
  for (int y = 0; y < h && y0 < 0; ++y)
    for (int x = 0; x < w; ++x)
      if (colour(x, y) == layout.case_colour) {
        x0 = x, y0 = y;
        break;
      }
  ASSERT_GE(y0, 0) << "no keyboard case in the screenshot";
  int left = x0, right = x0, bottom = y0;
  std::vector<char> seen(size_t(w) * size_t(h), 0);
  std::vector<std::pair<int, int>> todo = {{x0, y0}};
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= w || y >= h || seen[size_t(y) * size_t(w) + size_t(x)] ||
        colour(x, y) != layout.case_colour)
      continue;
    seen[size_t(y) * size_t(w) + size_t(x)] = 1;
    left = std::min(left, x), right = std::max(right, x), bottom = std::max(bottom, y);
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  double scale = double(right - left + 1) / layout.width;
  ASSERT_GT(scale, 0.5);
  EXPECT_NEAR(double(bottom - y0 + 1) / scale, layout.height, 8);
  // A point on a key's face, clear of its legend.
  auto on_key = [&](char c) {
    for (const drawn_key& k : layout.keys)
      for (uint8_t ch : k.characters)
        if (ch == c)
          return colour(left + int((k.x1 + 0.2 * (k.x2 - k.x1)) * scale),
                        y0 + int((k.y1 + 0.25 * (k.y2 - k.y1)) * scale));
    return 0u;
  };
  EXPECT_EQ(on_key('j'), 0x993404u);  // missed 40%: the darkest colour
  EXPECT_EQ(on_key('f'), 0xfe9929u);  // missed 6-10%
  EXPECT_EQ(on_key('a'), 0xffffd4u);  // never missed
  EXPECT_EQ(on_key('z'), 0xc8c8c4u);  // never asked

  // The trend: the moving average of each kind in its colour.
  int drills = 0, exercises = 0, timed = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t c = colour(x, y);
      drills += c == 0x0072b2, exercises += c == 0xd55e00, timed += c == 0x009e73;
    }
  EXPECT_GT(drills, 200);
  EXPECT_GT(exercises, 200);
  EXPECT_GT(timed, 200);

  // Nothing wider than the page's width, and a focused key's figures shown under the
  // keyboard: the page in a frame of each width, looked at by the frame's own script (the
  // page itself writes nothing).
  const char* look =
      "var p=this.contentDocument,d=p.documentElement,k=p.querySelector('.key'),"
      "t=k.querySelector('.tip'),hidden=getComputedStyle(t).display;k.focus();"
      "document.title='width '+d.scrollWidth+' of '+d.clientWidth+', figures '+hidden+' then '+"
      "getComputedStyle(t).display";
  for (int width : {1280, 390}) {
    SCOPED_TRACE(width);
    fs::path frame = dir_ / ("frame-" + std::to_string(width) + ".html");
    std::ofstream(frame) << "<!DOCTYPE html><html><head><title>not loaded</title></head>"
                         << "<body style=\"margin:0\"><iframe src=\"page.html\" style=\"border:0;"
                         << "width:" << width << "px;height:9000px\" onload=\"" << look
                         << "\"></iframe></body></html>\n";
    fs::path dom = dir_ / ("dom-" + std::to_string(width));
    ASSERT_EQ(browse(frame, std::max(width, 640), 900, "--allow-file-access-from-files --dump-dom",
                     dom.string()),
              0)
        << read_text(dir_ / "chromium.log");
    std::string text = read_text(dom);
    EXPECT_NE(text.find("<title>width " + std::to_string(width) + " of " + std::to_string(width) +
                        ", figures none then inline</title>"),
              std::string::npos)
        << text.substr(0, 300);
  }
}

}  // namespace
