// Where the settings file is looked for, from the environment and the
// password database.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "settings/settings_path.h"

namespace {

using unitora::SettingsPath;

TEST(SettingsPath, AbsoluteXdgFolderElseHomeElseThePasswordDatabase) {
    struct Case {
        const char *xdg, *home, *password;
        std::string path;
    };
    const Case cases[] = {
        {"/x/conf", "/home/u", "/home/p", "/x/conf/unitora/UNITORA.INI"},
        {"conf", "/home/u", "/home/p", "/home/u/.config/unitora/UNITORA.INI"}, // relative: ignored
        {"", "/home/u", nullptr, "/home/u/.config/unitora/UNITORA.INI"},
        {nullptr, nullptr, "/home/p", "/home/p/.config/unitora/UNITORA.INI"},
        {nullptr, "", "/home/p", "/home/p/.config/unitora/UNITORA.INI"},
        {"./c", "home", "/home/p", "/home/p/.config/unitora/UNITORA.INI"},
        {nullptr, nullptr, nullptr, "UNITORA.INI"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SettingsPath(c.xdg, c.home, c.password).string(), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
    }
}

// The process's own environment: with HOME unset the home comes from the
// password entry, never from the root folder.
class Environment {
public:
    explicit Environment(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~Environment() {
        if (saved_)
            ::setenv(name_, saved_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(SettingsPath, WithoutHomeTheUsersEntryIsTheHome) {
    const Environment xdg("XDG_CONFIG_HOME"), home("HOME");
    ::setenv("XDG_CONFIG_HOME", "relative/conf", 1);
    ::unsetenv("HOME");
    const passwd* entry = ::getpwuid(::getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(SettingsPath(), std::filesystem::path(entry->pw_dir) / ".config/unitora/UNITORA.INI");
    ::setenv("HOME", "/somewhere/else", 1);
    EXPECT_EQ(SettingsPath(), std::filesystem::path("/somewhere/else/.config/unitora/UNITORA.INI"));
}

} // namespace
