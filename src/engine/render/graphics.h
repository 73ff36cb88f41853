#pragma once

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/c_pointer.h"
#include "engine/core/math.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

// Puts draw lists on a window or in a picture file, and keeps a texture for each atlas page.
class Graphics {
public:
    // What the device is given of a frame: the draw list's triangles, what the atlas has to send and the
    // screen's settings, copied on the thread that records the lists, so that the next list can be recorded
    // while the device is handed this one.
    struct Frame {
        std::vector<DrawList::Vertex> vertices;
        std::vector<int> indices;
        std::vector<DrawList::Batch> batches;
        std::map<int, Atlas::Page> pages;
        std::vector<Atlas::Upload> uploads;
        Color background;
        // Of the frame's top left, in the window's pixels.
        Vec2 corner;
        int width = 0;
        int height = 0;
        int maxRenderHeight = 0;
        bool verticalSync = false;
    };

    // Throws when there is no way to draw.
    Graphics(SDL_Window* window, Atlas& atlas);

    // Fills `frame`, keeping its memory, with a list and the atlas's news since the frame taken before, which
    // it then has to send: each frame taken must be drawn, in turn.
    void Take(const DrawList& list, Color background, Vec2 corner, Frame& frame);

    // Hands the device a frame with its top left corner at `corner`, in the window's pixels, and returns
    // while the device draws it, which a software device does on threads of its own; Show puts it on the
    // window. The game can step meanwhile.
    void Submit(const DrawList& list, Color background, Vec2 corner);
    void Submit(const Frame& frame);
    // Puts the frame submitted last on the window, once it is drawn; nothing if none waits.
    void Show();
    // Both at once.
    void Present(const DrawList& list, Color background, Vec2 corner);
    void SavePng(const DrawList& list, Color background, const std::filesystem::path& path);
    void SavePng(const Frame& frame, const std::filesystem::path& path);

private:
    static void DestroyRenderer(SDL_Renderer* renderer);
    static void DestroyTexture(SDL_Texture* texture);
    using Texture = CPointer<SDL_Texture, DestroyTexture>;

    void SyncAtlas(const Frame& frame);
    // Makes an off-screen picture of this size the place where drawing goes.
    void TargetCanvas(int width, int height);
    void Draw(const Frame& frame);

    Atlas& atlas_;
    // For the lists given here whole.
    Frame taken_;
    CPointer<SDL_Renderer, DestroyRenderer> renderer_;
    std::map<int, Texture> pages_;
    Texture canvas_;
    // The device's own flush, which starts its drawing without waiting for the end; null where the
    // renderer draws as it is told.
    void (*flush_)() = nullptr;
    bool submitted_ = false;
    bool verticalSync_ = false;
};

// Drives a Graphics from a thread of its own while it lives, the only thread to use the renderer meanwhile:
// the thread that records the lists hands each frame over whole and goes on to the next, while this thread
// puts the frame before on the window and hands this one to the device, as Graphics::Show and Submit do.
// SDL's renderer follows the window's events as they are pumped, so they are pumped only while the device is
// idle: between WaitUntilIdle (or idle()) and the next Hand.
class GraphicsThread {
public:
    // Takes the device over from the calling thread, which gets it back when this ends.
    GraphicsThread(Graphics& graphics, SDL_Window* window);
    GraphicsThread(const GraphicsThread&) = delete;
    GraphicsThread& operator=(const GraphicsThread&) = delete;
    // Waits for the frame under way.
    ~GraphicsThread();

    // Waits until the device has taken the frame handed last. Throws what the device failed with since.
    void WaitUntilIdle();
    bool idle();
    // Waits until idle, copies the frame, calls `whileIdle` (to pump the window's events, which may change
    // the screen's size after the list was recorded for the one it had) and hands the frame over.
    void Hand(const DrawList& list, Color background, Vec2 corner,
              const std::function<void()>& whileIdle = nullptr);
    // Draws a list into a picture file on the thread, and returns when it is written.
    void SavePng(const DrawList& list, Color background, const std::filesystem::path& path);
    // The time the thread has spent on frames so far, showing and handing to the device: as the one before
    // must be shown before the next is handed over, a frame is never shorter than what it took of it.
    double busySeconds();

private:
    void Serve();
    // Waits until idle and runs `work` on the thread.
    void RunThere(std::function<void()> work, bool wait);

    Graphics& graphics_;
    SDL_Window* window_;
    // Whether the device was a drawing context that the calling thread had and gave up.
    bool handedContext_ = false;
    Graphics::Frame frame_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> work_;
    std::exception_ptr failure_;
    double busySeconds_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
