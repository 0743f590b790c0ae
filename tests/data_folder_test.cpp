// Where the data folder may be made: below a base that is there (the home folder, or the
// folder above KSSPEC or $XDG_DATA_HOME), never the base itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "headless_program.h"
#include "read_text.h"

namespace {

namespace fs = std::filesystem;

class DataFolder : public HeadlessProgram {};

TEST_F(DataFolder, AHomeFolderThatIsNotThereIsNamedAndNeverMade) {
  struct Case {
    std::string env;
    fs::path base;
  } cases[] = {
      {"KSSPEC= XDG_DATA_HOME= HOME=" + (dir_ / "nohome").string(), dir_ / "nohome"},
      {"KSSPEC= XDG_DATA_HOME=" + (dir_ / "nodata/share").string(), dir_ / "nodata"},
      {"KSSPEC=" + (dir_ / "nospec/keystrelle").string(), dir_ / "nospec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env);
    fs::remove_all(out_);
    EXPECT_EQ(run("wait 500\nsnap a\nkey x\n", c.env), 3) << output();
    std::string box = snap("a");
    EXPECT_NE(box.find("The data folder cannot be made:"), std::string::npos) << box;
    EXPECT_NE(box.find("is not there."), std::string::npos) << box;
    EXPECT_FALSE(fs::exists(c.base));
  }
  // With the home folder there, the folders below it are made at the first save.
  fs::create_directory(dir_ / "home");
  EXPECT_EQ(run("key Space\nkey Space\nkey Up\nkey Up\nkey Up\nkey Up\nkey Enter\n",
                "KSSPEC= XDG_DATA_HOME= HOME=" + (dir_ / "home").string()),
            0)
      << output();
  EXPECT_TRUE(fs::exists(dir_ / "home/.local/share/keystrelle/KEYSTREL.INI"));
}

}  // namespace
