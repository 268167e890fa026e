// The settings' one reader and one message for a refused value.
#include "host/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace vyx::host {
namespace {

namespace s = settings;

// Sets a variable for one case and puts it back.
class Env {
  public:
    Env(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~Env() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(Settings, AWordSettingGivesItsWordOrRefusesInTheOneFormat) {
    struct Case {
        const char* name;
        const char* value;  // null: unset
        const char* word;   // what word() gives
        const char* said;   // what it writes to standard error
    };
    const Case cases[] = {
        {s::HOST, "window", "window", ""},
        {s::HOST, nullptr, "", ""},
        {s::HOST, "", "", ""},  // empty is unset
        {s::HOST, "Window", "", "vyx: VYX_HOST=Window is not terminal, window or headless; choosing by the terminal\n"},
        {s::PALETTE, "mono", "mono", ""},
        {s::PALETTE, "16", "", "vyx: VYX_PALETTE=16 is not terminal, 256, direct or mono; using the best the terminal has\n"},
        {s::WINDOW_ASPECT, "4:3", "4:3", ""},
        {s::WINDOW_ASPECT, "\x1b[2J", "", "vyx: VYX_WINDOW_ASPECT=\\x1B[2J is not 4:3 or square; using 4:3\n"},
        {s::HOST, "Window", "", ""},  // said once
        {s::ADAPTER, "EGA", "ega", ""},
        {s::ADAPTER, "hercules", "", "vyx: VYX_ADAPTER=hercules is not mda, cga, ega, vga or mcga; using vga\n"},
        {s::MOUSE, "2", "", "vyx: VYX_MOUSE=2 is not 1 or 0; a mouse driver is installed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + (c.value ? c.value : "(unset)"));
        Env env(c.name, c.value);
        testing::internal::CaptureStderr();
        const std::string word(s::word(c.name));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said);
        EXPECT_EQ(word, c.word);
    }
}

TEST(Settings, EveryWordSettingNamesItsWordsInItsValues) {
    // The words a setting takes are those its description gives, so that
    // README's table (written from `values`) and the reader agree.
    for (const s::Setting& setting : s::table()) {
        SCOPED_TRACE(setting.name);
        EXPECT_EQ(&s::find(setting.name), &setting);
        if (setting.words == nullptr) continue;
        for (const char* const* w = setting.words; *w != nullptr; ++w)
            EXPECT_NE(std::string(setting.values).find(std::string("`") + *w + "`"), std::string::npos) << *w;
    }
}

// README's settings table is the module's table written out: the same
// settings in the same order, each with the same values and default (its
// links to the pages read as their text).
TEST(Settings, ReadmesTableIsTheTable) {
    std::ifstream file(VYX_SOURCE_DIR "/README.md");
    ASSERT_TRUE(file) << "README.md";
    const std::regex row(R"(^\| `(VYX_[A-Z_]+)` \| (.*) \| (.*) \|$)");
    const std::regex link(R"(\[([^\]]*)\]\([^)]*\))");
    std::vector<std::string> readme, table;
    for (std::string line; std::getline(file, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        readme.push_back(m[1].str() + " | " + std::regex_replace(m[2].str(), link, "$1") + " | " +
                         std::regex_replace(m[3].str(), link, "$1"));
    }
    for (const s::Setting& setting : s::table())
        table.push_back(std::string(setting.name) + " | " + setting.values + " | " + setting.fallback);
    EXPECT_EQ(readme, table);
}

TEST(SettingsDeathTest, ANameOutsideTheTableIsAFaultOfTheCaller) {
    EXPECT_DEATH(s::value("VYX_NO_SUCH_SETTING"), "VYX_NO_SUCH_SETTING is not a setting");
}

}  // namespace
}  // namespace vyx::host
