#include "driver/gallery.h"

#include <sodium.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <iostream>

#include "driver/targets.h"
#include "engine/scene/world.h"

namespace driver {
namespace {

constexpr std::size_t kEntriesAtOnce = 4;

// The backend's unguessable ids and secrets (a player's id, a guild's, the friend code) come from libsodium,
// whose bytes no seed reaches. An entry has them from a generator of its own, so that they read the same in
// every run. Each thread draws from a stream of its own, numbered in the order in which threads first draw:
// the main thread is first, then the backend's worker, of which there is one at a time. So however the two
// threads' draws interleave, each one's bytes stay the same.
std::uint64_t repeatableSeed = 0;
std::atomic<std::uint64_t> threadsDrawn{0};

// SplitMix64, on the stream of the calling thread.
std::uint64_t DrawRepeatably() {
    thread_local std::uint64_t state = repeatableSeed ^ (threadsDrawn.fetch_add(1) * 0xD1B54A32D192ED03);
    std::uint64_t z = state += 0x9E3779B97F4A7C15;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

randombytes_implementation repeatableBytes{
    .implementation_name = [] { return "gallery"; },
    .random = [] { return static_cast<std::uint32_t>(DrawRepeatably()); },
    .stir = nullptr,
    .uniform = nullptr,
    .buf =
        [](void* const buffer, const std::size_t size) {
            auto* bytes = static_cast<unsigned char*>(buffer);
            for (std::size_t i = 0; i < size; i += sizeof(std::uint64_t)) {
                const std::uint64_t drawn = DrawRepeatably();
                std::memcpy(bytes + i, &drawn, std::min(sizeof drawn, size - i));
            }
        },
    .close = nullptr,
};

// Only where the entry's world is all its own, a new profile and the backend inside the process: a server or
// a profile that outlives the entry would meet the same "unguessable" values again in the next run.
void MakeUnguessableBytesRepeatable(const Driver::Options& options) {
    if (!options.game.profile.empty() || !options.game.server.empty()) {
        return;
    }
    repeatableSeed = static_cast<std::uint64_t>(options.seed);
    DrawRepeatably();
    if (randombytes_set_implementation(&repeatableBytes) != 0) {
        Fail("cannot give the backend repeatable bytes");
    }
}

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
                MakeUnguessableBytesRepeatable(options);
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
