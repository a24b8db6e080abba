// LoadSettings over an arbitrary settings file, against the fake window:
// every key is applied whatever the file holds, saving key by key and in one
// replacement give the same file, and a fresh load of it gives back the
// window's state exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "fake_settings_window.h"
#include "settings.h"

namespace {

namespace fs = std::filesystem;
using unitora::testing::FakeSettingsWindow;
using unitora::testing::WindowState;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Folder {
public:
    // In memory where the system offers it: each run writes the file 45
    // times, and a disk's rename costs more than the rest of the run.
    Folder() {
        std::error_code error;
        const fs::path base = fs::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::string pattern = (base / "unitora-fuzz-XXXXXX").string();
        Check(::mkdtemp(pattern.data()) != nullptr);
        path_ = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Folder folder;
    const fs::path file = folder.Path() / "UNITORA.INI";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        Check(out.good());
    }

    FakeSettingsWindow loaded;
    (void)unitora::LoadSettings(loaded, file, "Unitora");
    // The tab, then the maximized state or the four frame values, then three
    // values for each of the thirteen pages: nothing is skipped.
    Check(loaded.calls.size() == 1 + (loaded.state.maximized ? 1 : 4) + 13 * 3);
    for (const std::string& text : loaded.state.text) Check(unitora::Utf8PrefixLength(text, 1023) == text.size());

    // Both ways of saving give the same file.
    const fs::path copy = folder.Path() / "copy" / "UNITORA.INI";
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    unitora::SaveSettings(loaded, file, "Unitora", unitora::SyncPolicy::None, unitora::SaveMode::KeyByKey);
    unitora::SaveSettings(loaded, copy, "Unitora", unitora::SyncPolicy::None, unitora::SaveMode::OneReplacement);
    Check(Contents(file) == Contents(copy));
    const WindowState initial;
    FakeSettingsWindow reloaded(initial);
    (void)unitora::LoadSettings(reloaded, file, "Unitora");
    WindowState expected = loaded.state;
    if (expected.maximized) {   // the frame is not read back when maximized
        expected.top = initial.top, expected.left = initial.left;
        expected.width = initial.width, expected.height = initial.height;
    }
    Check(reloaded.state == expected);
    return 0;
}
