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

    // Hands the device a frame with its top left corner at `corner`, in the window's pixels, and returns
    // while the device draws it, which a software device does on threads of its own; Show puts it on the
    // window. The game can step meanwhile.
    void Submit(const DrawList& list, Color background, Vec2 corner);
    // Puts the frame submitted last on the window, once it is drawn; nothing if none waits.
    void Show();
    // Both at once.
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
    // The device's own flush, which starts its drawing without waiting for the end; null where the
    // renderer draws as it is told.
    void (*flush_)() = nullptr;
    bool submitted_ = false;
    bool verticalSync_ = false;
};

}  // namespace engine
