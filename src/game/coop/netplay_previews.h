#pragma once

#include <string>

#include "engine/scene/node.h"
#include "game/coop/match_making.h"

namespace game {

class Monster;

// A figure of one player's that shows on the partner's field: where the hero stands, where the monsters are,
// and which tower is being dragged. The owner moves it; the partner sees it faint, and the owner not at all.
class NetplayPreview : public NetObject {
public:
    NetplayPreview(const std::string& kind, int owner, int id, float alpha);
    ~NetplayPreview() override;

    bool Accept(const std::string& key, const nlohmann::json& value) override;
    void Changed(const std::string& key) override;
    void Spawned() override;

    // The owner's: sends where it stands, when that changed.
    void MoveTo(Vec2 position, float scaleX = 1);
    Node* figure() const { return figure_; }

protected:
    // The partner's picture of it, under `parent`.
    virtual Node* MakeFigure(Node* parent) = 0;
    virtual void Follow() {}

private:
    void Rebuild();
    void Place();

    float alpha_;
    Handle<Node> figure_;
    Vec2 sent_{1e9f, 1e9f};
    float sentScale_ = 0;
};

// The partner's hero at half alpha, turned as the hero is.
class NetplayHeroPreview : public NetplayPreview {
public:
    static constexpr const char* kKind = "HeroPreview";
    NetplayHeroPreview(int owner, int id);

protected:
    Node* MakeFigure(Node* parent) override;
};

// One of the partner's monsters, very faint; it turns with the way it moves.
class NetplayMonPreview : public NetplayPreview {
public:
    static constexpr const char* kKind = "MonPreview";
    NetplayMonPreview(int owner, int id);

protected:
    Node* MakeFigure(Node* parent) override;
    void Follow() override;

private:
    float fScale = 1;
    float PreviousX = 0;
    float CurrentX = 0;
};

// The tower the partner is dragging, at half alpha, above the partner's finger.
class NetplayTowerPreview : public NetplayPreview {
public:
    static constexpr const char* kKind = "TowerPreview";
    NetplayTowerPreview(int owner, int id);

protected:
    Node* MakeFigure(Node* parent) override;
};

namespace netplay {
// Where the partner's figures go: the co-op battle's own node; null outside it.
Node* FigureParent();
void SetFigureParent(Node* parent);
}  // namespace netplay

}  // namespace game
