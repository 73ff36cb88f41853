/*
 * Spreads loading work over frames and records what to load next time. Begin makes the one
 * Preparation, whose constructor queues a job for each thing named in the saved text, and Frame
 * then runs those jobs in short slices at the start of each frame. NoteFromHere switches on the
 * noting of sprite rasters. The first frame in a scene that is neither the logo nor the title ends
 * it, and the notes are saved if that scene is the lobby. Write and Read are the two sides of the
 * saved text, so a change to the line format must be made in both.
 */
#include "game/lobby/startup/start_preparation.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <set>

#include "engine/core/strings.h"
#include "engine/platform/save_file.h"
#include "engine/platform/window.h"
#include "engine/render/artwork.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "game/foundation/lan.h"
#include "game/foundation/prelude.h"
#include "game/foundation/scene_manager.h"
#include "game/lobby/startup/title.h"

namespace game {
namespace {

using Clock = std::chrono::steady_clock;

// Of each frame's spare time: a logo frame draws in a few milliseconds of its sixteen.
constexpr auto kShareOfAFrame = std::chrono::milliseconds(6);
// Far more than the title and the lobby need at first.
constexpr std::size_t kMostLines = 2000;
constexpr std::string_view kKey = "needs";

const SaveFile& Saves() {
    static const SaveFile file("start_pictures");
    return file;
}

// Lives from the logo's first frame to the lobby's: it prepares, then notes, then saves what it noted.
class Preparation : public Tracked {
public:
    Preparation() {
        work_.emplace_back([] { Lan::Has(""); });
        // The template itself is dropped here: asking for it is the whole of the job.
        work_.emplace_back([] { Templates::Get(Title::SceneName); });
        const StartPreparation::Needs needs = StartPreparation::Read(Saves().Read(kKey).value_or(""));
        for (const std::string& sprite : needs.sprites) {
            work_.emplace_back([sprite] { Sprite::Find(sprite); });
        }
        for (const std::string& figure : needs.figures) {
            work_.emplace_back([figure] { Rig::Find(figure); });
        }
        // Queued last, yet each job finds its sprite itself and so does not depend on the sprite
        // jobs before it.
        for (const StartPreparation::Needs::Raster& raster : needs.rasters) {
            work_.emplace_back([raster] {
                PrepareSpriteRaster({&Sprite::Find(raster.sprite).artwork(), raster.step, raster.look});
            });
        }
        World::FrameBegan().Add(this, [this] { Frame(); });
    }

    void Note() {
        noting_ = true;
        NoteSpriteRasters();
    }

private:
    void Frame();

    std::deque<std::function<void()>> work_;
    bool noting_ = false;
};

std::unique_ptr<Preparation> preparation;

void Preparation::Frame() {
    const Clock::time_point start = Clock::now();
    // The clock is read between jobs, not during them, so a long job overruns the share. With jobs
    // of 4 ms, they start at 0 and 4 ms, and the loop stops at 8 ms.
    while (!work_.empty() && Clock::now() - start < kShareOfAFrame) {
        const std::function<void()> next = std::move(work_.front());
        work_.pop_front();
        next();
    }
    const std::string& scene = World::SceneName();
    // Until noting is on, and through the whole title after that, frames only work off the queue.
    // Jobs still queued when the title is left are dropped with the object.
    if (!noting_ || scene == SceneManager::kTeamLogo || scene == Title::SceneName) {
        return;
    }
    // The lobby's first frame has been drawn; any other scene (a new player's first battle) is no start to
    // prepare for.
    const std::vector<SpriteRaster> noted = TakeNotedSpriteRasters();
    // After any other scene the notes are taken but not written, so the list saved by an earlier
    // start stays as it was.
    if (scene == SceneManager::kLobby) {
        (void)Saves().Write(kKey, StartPreparation::Write(Sprite::Found(), Rig::Found(), noted));
    }
    ForgetPreparedSpriteRasters();
    // This destroys the object whose method is running, so nothing after it may touch a member.
    preparation.reset();
}

}  // namespace

void StartPreparation::Begin() {
    if (Window::Current() && !preparation) {
        preparation = std::make_unique<Preparation>();
    }
}

void StartPreparation::NoteFromHere() {
    if (preparation) {
        preparation->Note();
    }
}

std::string StartPreparation::Write(const std::vector<std::string>& sprites,
                                    const std::vector<std::string>& figures,
                                    const std::vector<SpriteRaster>& rasters) {
    std::set<std::string> written;
    std::string text;
    const auto add = [&](const std::string& line) {
        // Repeated lines are dropped and the first mention keeps its place. Once 2000 different
        // lines are in, the rest is left out, and since rasters are added last, they are the first
        // to go.
        if (written.size() < kMostLines && written.insert(line).second) {
            text += line + '\n';
        }
    };
    for (const std::string& sprite : sprites) {
        add("sprite " + sprite);
    }
    for (const std::string& figure : figures) {
        add("figure " + figure);
    }
    for (const SpriteRaster& raster : rasters) {
        // The name alone is not enough: looking it up must lead back to this very artwork object,
        // or Read would later prepare a different picture.
        if (raster.artwork && Sprite::Exists(raster.artwork->name) &&
            &Sprite::Find(raster.artwork->name).artwork() == raster.artwork) {
            add(fmt::format("raster {} {} {}", raster.artwork->name, raster.step,
                            static_cast<int>(raster.look)));
        }
    }
    return text;
}

StartPreparation::Needs StartPreparation::Read(std::string_view text) {
    Needs needs;
    std::size_t lines = 0;
    for (const std::string_view line : Split(text, '\n')) {
        const std::vector<std::string_view> words = Split(line, ' ');
        // The count is raised last, so lines that are too short or name no sprite do not use up
        // the limit. Lines refused further down do.
        if (words.size() < 2 || !Sprite::Exists(words[1]) || ++lines > kMostLines) {
            continue;
        }
        const std::string name(words[1]);
        // What follows the first @ must be a number: hero@2 passes, hero@left is skipped.
        if (const std::size_t at = name.find('@');
            at != std::string::npos && !ParseInt(name.substr(at + 1))) {
            continue;
        }
        if (words.size() == 2 && words[0] == "sprite") {
            needs.sprites.push_back(name);
        } else if (words.size() == 2 && words[0] == "figure" && name.find('@') == std::string::npos) {
            needs.figures.push_back(name);
        } else if (words.size() == 4 && words[0] == "raster") {
            const std::optional<int> step = ParseInt(words[2]);
            const std::optional<int> look = ParseInt(words[3]);
            // Both ranges are checked before the casts. A step of 40000 would not fit 16 bits,
            // whose largest value is 32767, so that line is dropped.
            if (step && look && *step >= 0 && *step <= std::numeric_limits<std::int16_t>::max() &&
                *look >= 0 && *look <= static_cast<int>(SpriteLook::Outline)) {
                needs.rasters.push_back(
                    {name, static_cast<std::int16_t>(*step), static_cast<SpriteLook>(*look)});
            }
        }
    }
    return needs;
}

}  // namespace game
