#pragma once

#include "engine/scene/timers.h"
#include "game/foundation/popups/scene_parent.h"
#include "game/foundation/services/login_manager.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

// Where every start and restart lands. Under a gauge it checks the network and the version, signs in and
// loads the record; a step that fails offers to run again. A new player goes on to the first tutorial battle,
// any other to the lobby.
class Title : public SceneParent {
public:
    static constexpr const char* SceneName = "01.Title";
    // A returning player's title waits this long for a tap before it goes on to the lobby by itself.
    static constexpr float kSecondsToLobby = 3;

    // What the publisher is told at sign-in, after its client key.
    static std::vector<std::pair<std::string, std::string>> UserCheckForm(LoginType kind);

    void Load(const Element& element) override;
    void OnCreate() override;

private:
    // Each of these leads to the next.
    void CheckNetwork();
    void InitializeServer();
    void RemoteConfig();
    void VersionCheck();
    void Login();
    void LoadData();
    void ToTuto();
    void ToLobby();

    void ShowMaintenance();
    void AskForUpdate(bool compulsory);
    void LoginFailed(LoginType kind, const std::string& errorCode);
    void HVUserCheck(LoginType kind);
    void ShowStep(std::string_view textKey, float fill);
    void Fail(void (Title::*retry)(), const std::string& text);
    void OnClick_Touch();

    Handle<Image> gauge;
    Handle<Label> tGauge;
    Handle<Node> oTouch;
    Timer enterLobby_;
};

}  // namespace game
