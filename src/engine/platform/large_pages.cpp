#include "engine/platform/large_pages.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace engine {
namespace {

constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr const char* kHugePages = "glibc.malloc.hugetlb";

// "always [madvise] never": the system gives large pages to whoever asks.
bool GivenWhenAsked() {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/enabled");
    const std::string modes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return modes.find("[madvise]") != std::string::npos;
}

}  // namespace

void UseLargePages(char** arguments) {
    const char* tunables = std::getenv(kTunables);
    const std::string chosen = tunables ? tunables : "";
    if (chosen.find(kHugePages) != std::string::npos || !GivenWhenAsked()) {
        return;
    }
    const std::string wanted = (chosen.empty() ? "" : chosen + ":") + kHugePages + "=1";
    if (setenv(kTunables, wanted.c_str(), 1) != 0) {
        return;
    }
    execv("/proc/self/exe", arguments);
    // Where the program cannot be started again it runs on as it is, on small pages; the setting stays, so
    // that what it starts does not try in vain.
}

}  // namespace engine
