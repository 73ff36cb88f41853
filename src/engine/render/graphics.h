#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/core/c_pointer.h"
#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Atlas;
class DrawList;

// Puts draw lists on a window or in a picture file, and keeps a texture for each atlas page.
class Graphics {
public:
    // Throws when there is no way to draw.
    Graphics(SDL_Window* window, Atlas& atlas);

    // Shows a frame with its top left corner at `corner`, in the window's pixels.
    void Present(const DrawList& list, Color background, Vec2 corner);
    void SavePng(const DrawList& list, Color background, const std::filesystem::path& path);

private:
    static void DestroyRenderer(SDL_Renderer* renderer);
    static void DestroyTexture(SDL_Texture* texture);
    using Texture = CPointer<SDL_Texture, DestroyTexture>;

    void SyncAtlas();
    // Makes an off-screen picture of this size the place where drawing goes.
    void TargetCanvas(int width, int height);
    void Draw(const DrawList& list, Color background);

    Atlas& atlas_;
    CPointer<SDL_Renderer, DestroyRenderer> renderer_;
    std::map<int, Texture> pages_;
    Texture canvas_;
    bool verticalSync_ = false;
};

}  // namespace engine
