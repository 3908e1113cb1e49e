// Fuzz target: the dialog-memory lists. The input is read two ways, with the settings in a private
// folder:
//  - as a stored list (what a damaged or hand-edited settings file may hold): every index reads
//    without a crash, a clamped number stays within its bounds, and a failed number sets Failed();
//  - as a sequence of values a window adds (numbers and UTF-8 texts with any commas, backslashes
//    and spaces): saved and loaded again, each comes back as it was added.

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "imagekit/atomic_file.h"
#include "services/dialog_memory.h"
#include "services/settings_store.h"
#include "tests/fuzz/fuzz_check.h"

namespace fs = std::filesystem;

namespace {

using fuzz::Require;
using fuzz::ValidUtf8;

void UsePrivateSettings()
{
    static const bool once = [] {
        std::error_code ec;
        const fs::path shm = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::path();
        // Never destroyed: the exit handler below runs after the static objects are gone.
        static const fs::path& folder = *new fs::path(kit::MakeTemporaryFolder("kumirona-fuzz-dialog-", shm));
        if (folder.empty()) std::abort();
        SetSettingsLocation(folder.string());
        SetSettingsProblemHandler([](const std::string&) {});
        std::atexit([] {
            std::error_code e;
            fs::remove_all(folder, e);
        });
        return true;
    }();
    (void)once;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    UsePrivateSettings();
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // The stored list as it stands.
    WriteSetting("FuzzStored", text, "Dialogs");
    CResumeDialog stored;
    const int loaded = stored.Load("FuzzStored");
    Require(loaded == 0 || loaded == 1, "Load answers neither found nor missing");
    for (int i = -1; i <= 101; ++i) {
        (void)stored.GetString(i);
        const bool failedBefore = stored.Failed();
        const int v = stored.GetInt(i);
        Require(!failedBefore || stored.Failed(), "Failed() cleared by a later read");
        if (stored.Failed() && !failedBefore) Require(v == 0, "a failed number is not 0");
        const int lo = -5 + i, hi = 7 + 3 * i;
        const int clamped = stored.GetInt(i, lo, hi);
        Require(clamped >= lo && clamped <= hi, "a clamped number outside its bounds");
    }

    // The values a window adds: a kind byte, then for a text its length byte and bytes.
    using Value = std::variant<int, std::string>;
    std::vector<Value> values;
    CResumeDialog building;
    for (std::size_t at = 0; at < size && values.size() < 100;) {
        const std::uint8_t kind = data[at++];
        if (kind & 1) {
            const std::size_t n = std::min<std::size_t>(kind >> 1, size - at);
            std::string s(text.substr(at, n));
            at += n;
            if (!ValidUtf8(s)) continue; // the settings hold UTF-8 texts
            building.AddString(s);
            values.emplace_back(std::move(s));
        } else {
            int v = static_cast<int>(kind) - 128;
            if (at + 4 <= size && (kind & 2)) {
                std::uint32_t u = 0;
                for (int k = 0; k < 4; ++k) u = u << 8 | data[at + k];
                v = static_cast<int>(u);
                at += 4;
            }
            building.AddInt(v);
            values.emplace_back(v);
        }
    }
    if (values.size() == 1 && std::holds_alternative<std::string>(values[0]) &&
        std::get<std::string>(values[0]).empty())
        return 0; // a list of one empty text is an empty list, which Load reports as missing
    if (values.empty()) {
        Require(building.Save("FuzzBuilt") == 1, "a list with nothing added was saved");
        return 0;
    }
    Require(building.Save("FuzzBuilt") == 0, "a list was not saved");
    std::size_t length = 0; // characters, as the store counts them
    for (const Value& v : values) {
        const std::string s =
            std::holds_alternative<int>(v) ? std::to_string(std::get<int>(v)) : std::get<std::string>(v);
        for (char c : s) length += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 + (c == ',' || c == '\\') : 0;
        ++length;
    }
    if (length > 2000) return 0; // longer lists are cut by the store, as documented
    CResumeDialog back;
    Require(back.Load("FuzzBuilt") == 0, "a saved list is not found");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int index = static_cast<int>(i);
        if (std::holds_alternative<int>(values[i])) {
            Require(back.GetInt(index) == std::get<int>(values[i]) && !back.Failed(), "a number did not come back");
        } else {
            Require(back.GetString(index) == std::get<std::string>(values[i]), "a text did not come back as added");
        }
    }
    return 0;
}
