/*
 * Holds three independent test screens, each of which shows its results in a label. TestScript
 * rescales typed numbers and looks up monster ids without the server. TestScene runs a chain on
 * creation, from guest sign-in through loading the record to starting a match, where each step
 * begins in the callback of the one before. ClientServer signs in as a guest, then sends an inbox
 * item, copies a record or reads one on request. The two server screens create ServerManager
 * before they use its instance, and log each message as well as showing it.
 */
#include "game/devtools/test_benches.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/element.h"
#include "engine/text/format.h"
#include "game/catalogue/reward_type.h"
#include "game/devtools/fields.h"
#include "game/foundation/chart.h"
#include "game/foundation/scene_manager.h"
#include "game/foundation/services/login_manager.h"
#include "game/player/server/server_manager.h"
#include "game/player/server_data.h"
#include "services/services.h"

namespace game {
namespace {

constexpr size_t kShownLines = 12;
// A stored record runs to many thousand characters: the screen shows its start, the log all of it.
constexpr size_t kShownCharacters = 600;

// Cut where no letter of several bytes is split.
std::string Shortened(const std::string& line) {
    if (line.size() <= kShownCharacters) {
        return line;
    }
    size_t cut = kShownCharacters;
    // Bytes of the form 10xxxxxx continue a UTF-8 letter, so the cut moves back to the byte that
    // starts one. If a three-byte letter fills bytes 599 to 601, the cut goes from 600 to 599 and
    // the whole letter is left out.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return line.substr(0, cut) + "…";
}

// The pieces are views into `text`, so the string behind it must outlive them. Runs of spaces
// yield blank pieces, which are dropped.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (const std::string_view piece : Split(text, ' ')) {
        if (!Trim(piece).empty()) {
            pieces.push_back(Trim(piece));
        }
    }
    return pieces;
}

}  // namespace

REGISTER_COMPONENT(TestScript);

void TestScript::Load(const Element& element) {
    BaseComponent::Load(element);
    min = element.Float("min", min);
    max = element.Float("max", max);
    field = node()->Find<InputField>("original");
    tResult = node()->Find<Label>("tResult");
    // The assignment inside the call also keeps the last input in the `original` member, which
    // both conversions share.
    Expose("Convert", [this] { Show(Convert(original = field->text(), min, max)); });
    Expose("ConvertMon", [this] { Show(ConvertMon(original = field->text())); });
    Expose("OnClick_Back", [] { SceneManager::Change_Scene_Sync(SceneManager::kLobby); });
}

// Maps the numbers linearly so that the smallest becomes `min` and the largest `max`, one per line
// in the order typed. Words that are no number are skipped and do not affect the range.
std::string TestScript::Convert(std::string_view original, float min, float max) {
    std::vector<float> values;
    for (const std::string_view piece : Pieces(original)) {
        if (const std::optional<float> value = ParseFloat(piece)) {
            values.push_back(*value);
        }
    }
    // minmax needs at least one value, so input without numbers ends here with an empty result.
    if (values.empty()) {
        return {};
    }
    const auto [smallest, largest] = std::ranges::minmax(values);
    std::string text;
    for (const float value : values) {
        // With 2, 4 and 6 and a target of 0 to 1, the shares are 0, 0.5 and 1, printed as 0.00,
        // 0.50 and 1.00. When all values are equal the division would be by zero, so the share is
        // 0 and every line shows `min`.
        const float share = largest > smallest ? (value - smallest) / (largest - smallest) : 0;
        text += Format("{0:F2}\n", min + share * (max - min));
    }
    return text;
}

std::string TestScript::ConvertMon(std::string_view original) {
    std::string text;
    for (const std::string_view prefab : Pieces(original)) {
        for (const ChartRow& row : ChartManager::GetChart(Chart::Chart_Mon)) {
            // The name must match exactly, and the search goes on after a hit, so a prefab used by
            // several rows lists all their ids. An unknown prefab adds no line, so results need
            // not line up with the input.
            if (row.Text("Prefab") == prefab) {
                text += Format("{0}\n", row.id());
            }
        }
    }
    return text;
}

void TestScript::Show(const std::string& result) {
    tResult->SetText(result);
}

REGISTER_COMPONENT(TestScene);

void TestScene::Load(const Element& element) {
    BaseComponent::Load(element);
    mode = element.Enum("mode", mode);
    tState = node()->Find<Label>("tState");
    Expose("OnClick_Back", [] {
        // Matchmaking is shut down before the scene changes. The other two screens start no match,
        // so their back buttons only change the scene.
        MatchMaking::ShutDown();
        SceneManager::Change_Scene_Sync(SceneManager::kLobby);
    });
}

void TestScene::OnCreate() {
    BaseComponent::OnCreate();
    ServerManager::Create();
    // Whatever the sign-in says, the stored record decides whether the test goes on.
    LoginManager::AccountSocialSignIn(
        LoginType::Guest, this, [this](bool, const std::string&, const std::string&) {
            ServerManager::instance().StorageLoad(this, [this](const CallBack_Load& load) {
                // A failed load ends the chain, and no match is requested without a record.
                if (!load.success) {
                    Report("Fail");
                    return;
                }
                Report("Matching");
                MatchMaking::instance().StartGame(mode, "", [this](const StartGameResult& result) {
                    Report(result.ok ? Format("Player {0} of {1}", MatchMaking::GetLocalPlayer(),
                                              MatchMaking::instance().Players().size())
                                     : "Fail : " + result.reason);
                });
            });
        });
}

void TestScene::Report(const std::string& line) {
    Log::Info("{}", line);
    // The label holds only the latest step; the earlier ones remain in the log.
    tState->SetText(line);
}

REGISTER_COMPONENT(ClientServer);

void ClientServer::Load(const Element& element) {
    BaseComponent::Load(element);
    playerId = element.String("playerId", playerId);
    uidSrc = element.String("uidSrc", uidSrc);
    uidDst = element.String("uidDst", uidDst);
    msg = element.String("msg", msg);
    rewardType = element.Int("rewardType", rewardType);
    cnt = element.Int("cnt", cnt);
    tLog = node()->Find<Label>("tLog");
    Expose("OnClick_InboxSendItemPlayer", &ClientServer::OnClick_InboxSendItemPlayer);
    Expose("Copy", &ClientServer::Copy);
    Expose("OnClick_Back", [] { SceneManager::Change_Scene_Sync(SceneManager::kLobby); });
}

void ClientServer::OnCreate() {
    BaseComponent::OnCreate();
    ServerManager::Create();
    // Only the outcome is reported; no further step hangs on it. The last callback passes the key
    // it receives on to LoginManager.
    ServerManager::instance().AccountGuestSignIn(
        this,
        [this](bool success, const std::string& errorCode) {
            Report(success ? "Signed in" : Format("Fail : {0}", errorCode));
        },
        [](const std::string& key) { LoginManager::TryWithDrawRestore(key); });
}

void ClientServer::OnClick_InboxSendItemPlayer() {
    // The reward types and counts go as two parallel lists, here with one entry each. Both lists
    // must grow together if more is to be sent.
    ServerManager::instance().InboxSendItemPlayer(
        playerId, {static_cast<RewardType>(rewardType)}, {cnt}, msg, this,
        [this](const services::Status& status) {
            Report(status.ok() ? "Sent" : "Fail : " + status.errorCode);
        });
}

void ClientServer::Copy() {
    // The two ids choose the action: with both set one record is copied to the other, and with
    // either one empty the stored value is read instead.
    if (!uidSrc.empty() && !uidDst.empty()) {
        const std::string& key = services::Services::Get().settings.adminKey;
        // Checked before the call, so without a key no request is sent and the screen says why.
        if (key.empty()) {
            Report("Fail : copying another player's record needs the administrator's key");
            return;
        }
        services::Services::Get().backend.CopyRecord(
            this, key, uidSrc, uidDst, [this](const services::Status& status) {
                Report(status.ok() ? Format("Copied {0} to {1}", uidSrc, uidDst)
                                   : "Fail : " + status.errorCode);
            });
        // Keeps a copy from going on to the read below.
        return;
    }
    services::Services::Get().backend.ReadStorage(this, kStorageKey,
                                                  [this](const services::Reply<std::string>& reply) {
                                                      if (!reply.ok()) {
                                                          Report("Fail");
                                                          return;
                                                      }
                                                      Report(Format("StorageKey : {0}", kStorageKey));
                                                      // The whole value goes into the log, while the label
                                                      // gets it through Shortened.
                                                      Report(Format("StorageValue : {0}", reply.value));
                                                  });
}

void ClientServer::Report(std::string line) {
    // Logged before the move on the next line, which leaves `line` without its text.
    Log::Info("{}", line);
    lines_.push_back(std::move(line));
    // All lines are kept, but only the last twelve are shown: with 15 stored, `from` is 3 and
    // entries 3 to 14 appear. The comparison comes first because the unsigned subtraction would
    // wrap around with fewer than twelve.
    const size_t from = lines_.size() > kShownLines ? lines_.size() - kShownLines : 0;
    std::string shown;
    for (size_t index = from; index < lines_.size(); ++index) {
        shown += Shortened(lines_[index]) + "\n";
    }
    tLog->SetText(shown);
}

}  // namespace game
