#include "driver/gallery.h"

#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "driver/targets.h"
#include "engine/scene/world.h"

namespace driver {
namespace {

constexpr std::size_t kEntriesAtOnce = 4;

std::map<std::string, Gallery::Entry>& Entries() {
    static std::map<std::string, Gallery::Entry> entries;
    return entries;
}

// Waits for one of the running entries to end; returns whether it went well.
bool Reap(std::map<pid_t, std::string>& running) {
    int status = 0;
    const auto ended = running.extract(wait(&status));
    if (ended.empty()) {
        Fail("lost track of the gallery's processes");
    }
    if (status != 0) {
        std::cerr << "gallery: " << ended.mapped() << (WIFSIGNALED(status) ? " crashed\n" : " failed\n");
    }
    return status == 0;
}

}  // namespace

bool Gallery::Register(std::string name, Entry entry) {
    if (!Entries().emplace(name, entry).second) {
        Fail("two gallery entries are called {}", name);
    }
    return true;
}

bool Gallery::Write(const std::filesystem::path& folder, const Options& options, std::string_view only) {
    std::map<pid_t, std::string> running;
    bool wentWell = true;
    for (const auto& [name, entry] : Entries()) {
        if (name.find(only) == std::string::npos) {
            continue;
        }
        if (running.size() == kEntriesAtOnce) {
            wentWell &= Reap(running);
        }
        const pid_t child = fork();
        if (child < 0) {
            Fail("cannot start a process for {}", name);
        }
        if (child == 0) {
            const bool done = Guarded(name, [&, entry = entry] {
                Gallery gallery(options, folder);
                entry(gallery);
                gallery.Finish();
            });
            std::exit(done ? EXIT_SUCCESS : EXIT_FAILURE);
        }
        running[child] = name;
    }
    if (running.empty()) {
        Fail("no gallery entry has \"{}\" in its name", only);
    }
    while (!running.empty()) {
        wentWell &= Reap(running);
    }
    return wentWell;
}

void Gallery::Save(std::string_view name) {
    const std::filesystem::path file = folder_ / fmt::format("{}.png", name);
    Shot(file);
    std::cout << file.string() + '\n' << std::flush;
    // Told, not failed: a picture with a text that does not fit is still worth looking at.
    for (const Node* node : FindOverflowing(*World::Root())) {
        std::cerr << fmt::format("{}: a text does not fit: {} \"{}\"\n", file.filename().string(),
                                 node->Path(), TextOf(*node));
    }
}

}  // namespace driver
