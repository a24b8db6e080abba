#include "settings/settings_path.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace unitora {
namespace {

namespace fs = std::filesystem;

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

} // namespace

fs::path SettingsPath(const char* xdgConfigHome, const char* home, const char* passwordHome) {
    const fs::path file = fs::path("unitora") / SettingsFileName;
    if (Absolute(xdgConfigHome)) return fs::path(xdgConfigHome) / file;
    if (Absolute(home)) return fs::path(home) / ".config" / file;
    if (Absolute(passwordHome)) return fs::path(passwordHome) / ".config" / file;
    return SettingsFileName;
}

fs::path SettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (Absolute(xdg) || Absolute(home)) return SettingsPath(xdg, home, nullptr);
    // Only asked for when the environment names no home.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    ::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found);
    return SettingsPath(xdg, home, found ? found->pw_dir : nullptr);
}

} // namespace unitora
