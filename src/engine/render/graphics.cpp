/*
 * Draws lists of triangles with SDL's renderer, on the calling thread through Graphics or on a
 * second thread through GraphicsThread. Take copies the list, the atlas's changes and the screen's
 * settings into a Frame, and drawing then needs neither the list nor the atlas. Submit first shows
 * the picture submitted before it and then draws its own, which stays unseen until the next
 * Submit, Show or SavePng. GraphicsThread has one frame and one slot for work, so callers wait
 * until the slot is empty before they fill either.
 */
#include "engine/render/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"

namespace engine {
namespace {

// The byte order of Bitmap::Pixel.
constexpr SDL_PixelFormatEnum kPixelFormat = SDL_PIXELFORMAT_RGBA32;

// The text in what completes the sentence: "start drawing" gives "cannot start drawing: " followed
// by SDL's last error on this thread.
void Check(bool succeeded, std::string_view what) {
    if (!succeeded) {
        Fail("cannot {}: {}", what, SDL_GetError());
    }
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    // Clamped first, since a channel of 1.2 would come to 306, more than a byte holds. The
    // colour's alpha is ignored.
    const auto byte = [](float channel) { return static_cast<Uint8>(RoundToInt(Clamp01(channel) * 255)); };
    SDL_SetRenderDrawColor(renderer, byte(color.r), byte(color.g), byte(color.b), SDL_ALPHA_OPAQUE);
}

}  // namespace

Graphics::Graphics(SDL_Window* window, Atlas& atlas) : atlas_(atlas) {
    // Both hints must precede the renderer: SDL reads the batching one as it creates a renderer,
    // and the scale quality as it creates each texture.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer_.reset(SDL_CreateRenderer(window, -1, 0));
    Check(renderer_ != nullptr, "start drawing");
    SDL_RendererInfo info{};
    // The prefix matches "opengles2" as well as "opengl". Other drivers have no glFlush to look
    // up.
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
        std::string_view(info.name).starts_with("opengl")) {
        flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    }
}

void Graphics::DestroyRenderer(SDL_Renderer* renderer) {
    // SDL frees a renderer's remaining textures along with it, so pages_ and canvas_ have to be
    // released before the renderer is.
    SDL_DestroyRenderer(renderer);
}

void Graphics::DestroyTexture(SDL_Texture* texture) {
    SDL_DestroyTexture(texture);
}

void Graphics::Take(const DrawList& list, Color background, Vec2 corner, Frame& frame) {
    frame.vertices.assign(list.vertices().begin(), list.vertices().end());
    frame.indices.assign(list.indices().begin(), list.indices().end());
    frame.batches.assign(list.batches().begin(), list.batches().end());
    frame.pages = atlas_.pages();
    frame.uploads = atlas_.TakeUploads();
    frame.background = background;
    frame.corner = corner;
    // Screen is read here, on the caller's thread, so that drawing on another thread depends on
    // the frame's copies alone.
    frame.width = Screen::width();
    frame.height = Screen::height();
    frame.maxRenderHeight = Screen::maxRenderHeight();
    frame.verticalSync = Screen::verticalSync();
}

void Graphics::Submit(const DrawList& list, Color background, Vec2 corner) {
    Take(list, background, corner, taken_);
    Submit(taken_);
}

void Graphics::Submit(const Frame& frame) {
    Show();
    SDL_Renderer* renderer = renderer_.get();
    if (std::exchange(verticalSync_, frame.verticalSync) != frame.verticalSync) {
        SDL_RenderSetVSync(renderer, verticalSync_ ? 1 : 0);
    }
    const SDL_Rect view{RoundToInt(frame.corner.x), RoundToInt(frame.corner.y), frame.width, frame.height};
    SDL_RenderSetViewport(renderer, nullptr);
    // A picture that is neither too high nor shifted goes straight to the window. Any other is
    // drawn on the canvas first and then copied into view.
    if (view.h <= frame.maxRenderHeight && frame.corner == Vec2{}) {
        Draw(frame);
    } else {
        const int height = std::min(view.h, frame.maxRenderHeight);
        // A 2560 by 1440 frame with a limit of 720 gets a 1280 by 720 canvas. Multiplying before
        // dividing keeps the integer result exact enough, and a very narrow frame still gets one
        // pixel.
        const int width = std::max(view.w * height / view.h, 1);
        TargetCanvas(width, height);
        // Has to follow TargetCanvas, because SDL keeps the window's scale apart from that of a
        // texture target. Vertices and clips stay in the frame's units.
        SDL_RenderSetScale(renderer, static_cast<float>(width) / static_cast<float>(frame.width),
                           static_cast<float>(height) / static_cast<float>(frame.height));
        Draw(frame);
        SDL_SetRenderTarget(renderer, nullptr);
        // A shifted view leaves part of the window uncovered, and this makes that part black.
        SetDrawColor(renderer, Color::Black());
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, canvas_.get(), nullptr, &view);
    }
    // SDL keeps the commands until it is flushed, and the device's own flush sets its threads to work.
    SDL_RenderFlush(renderer);
    if (flush_) {
        flush_();
    }
    submitted_ = true;
}

void Graphics::Show() {
    // Clearing the flag as it is read means that each submitted picture is presented once, and a
    // repeated call does nothing.
    if (std::exchange(submitted_, false)) {
        SDL_RenderPresent(renderer_.get());
    }
}

void Graphics::Present(const DrawList& list, Color background, Vec2 corner) {
    Submit(list, background, corner);
    Show();
}

void Graphics::SavePng(const DrawList& list, Color background, const std::filesystem::path& path) {
    Take(list, background, {}, taken_);
    SavePng(taken_, path);
}

void Graphics::SavePng(const Frame& frame, const std::filesystem::path& path) {
    Show();
    const CPointer<SDL_Surface, SDL_FreeSurface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, frame.width, frame.height, 24, SDL_PIXELFORMAT_RGB24));
    Check(picture != nullptr, "make a screenshot");
    // Uses the frame's full size, whatever maxRenderHeight says.
    TargetCanvas(picture->w, picture->h);
    Draw(frame);
    const int result = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, picture->pixels,
                                            picture->pitch);
    // The window becomes the target again before either check can fail, so a failed screenshot
    // doesn't leave later drawing on the canvas.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    Check(result == 0, "read the screen");
    Check(IMG_SavePNG(picture.get(), path.c_str()) == 0, "write " + path.string());
}

void Graphics::SyncAtlas(const Frame& frame) {
    // Pages the frame no longer lists lose their textures, and new ones gain theirs before the
    // uploads, which look their page up with at().
    std::erase_if(pages_, [&frame](const auto& page) { return !frame.pages.contains(page.first); });
    for (const auto& [number, page] : frame.pages) {
        Texture& texture = pages_[number];
        if (!texture) {
            texture.reset(SDL_CreateTexture(renderer_.get(), kPixelFormat, SDL_TEXTUREACCESS_STATIC,
                                            page.width, page.height));
            Check(texture != nullptr, "make an atlas page");
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        }
    }
    for (const Atlas::Upload& upload : frame.uploads) {
        const SDL_Rect place{upload.x, upload.y, upload.bitmap.width, upload.bitmap.height};
        SDL_UpdateTexture(pages_.at(upload.page).get(), &place, upload.bitmap.pixels.data(),
                          place.w * static_cast<int>(sizeof(Bitmap::Pixel)));
    }
}

void Graphics::TargetCanvas(int width, int height) {
    // Stays 0 by 0 when there is no canvas, which differs from any real size and so makes one. A
    // canvas of the right size is reused.
    SDL_Point size{};
    if (canvas_) {
        SDL_QueryTexture(canvas_.get(), nullptr, nullptr, &size.x, &size.y);
    }
    if (size.x != width || size.y != height) {
        canvas_.reset(
            SDL_CreateTexture(renderer_.get(), kPixelFormat, SDL_TEXTUREACCESS_TARGET, width, height));
    }
    Check(canvas_ && SDL_SetRenderTarget(renderer_.get(), canvas_.get()) == 0, "draw off screen");
}

void Graphics::Draw(const Frame& frame) {
    SyncAtlas(frame);
    SDL_Renderer* renderer = renderer_.get();
    SetDrawColor(renderer, frame.background);
    SDL_RenderClear(renderer);
    constexpr int kStride = sizeof(DrawList::Vertex);
    for (const DrawList::Batch& batch : frame.batches) {
        // Clips count y upwards and SDL downwards: in a frame 720 high, a clip from y 100 to 300
        // gets top 420 and height 200. Edges are rounded rather than sizes, so clips that share an
        // edge still meet.
        const int left = RoundToInt(batch.clip.min.x);
        const int top = frame.height - RoundToInt(batch.clip.max.y);
        const SDL_Rect clip{left, top, RoundToInt(batch.clip.max.x) - left,
                            frame.height - RoundToInt(batch.clip.min.y) - top};
        if (SDL_RectEmpty(&clip)) {
            continue;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        // The arrays start at the batch's first vertex, so its indices count from there and not
        // from the start of the frame.
        const DrawList::Vertex* first = frame.vertices.data() + batch.firstVertex;
        SDL_RenderGeometryRaw(renderer, pages_.at(batch.page).get(), &first->position.x, kStride,
                              reinterpret_cast<const SDL_Color*>(first->color.data()), kStride, &first->uv.x,
                              kStride, batch.vertexCount, frame.indices.data() + batch.firstIndex,
                              batch.indexCount, sizeof(int));
    }
    // Otherwise the last batch's clip would also cut whatever is drawn next on this target.
    SDL_RenderSetClipRect(renderer, nullptr);
}

GraphicsThread::GraphicsThread(Graphics& graphics, SDL_Window* window)
    : graphics_(graphics), window_(window) {
    // A drawing context is the current one of one thread at a time: this one gives it up, and SDL's renderer
    // makes it the device thread's own as it first draws there.
    if (SDL_GL_GetCurrentContext() != nullptr) {
        handedContext_ = SDL_GL_MakeCurrent(window_, nullptr) == 0;
    }
    // Started in the body, once all members exist and the context has been given up, because Serve
    // uses them at once.
    thread_ = std::thread([this] { Serve(); });
}

GraphicsThread::~GraphicsThread() {
    {
        std::unique_lock lock(mutex_);
        // Waits here instead of calling WaitUntilIdle, which may throw. The lock is released
        // before join, since Serve needs it to see stopping_.
        changed_.wait(lock, [this] { return !work_; });
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void GraphicsThread::Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return work_ || stopping_; });
        if (!work_) {
            break;
        }
        // The frame and the work are left alone by the other thread until the work is done.
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        std::exception_ptr failure;
        try {
            // An exception that left the thread would end the program, so it is kept for
            // WaitUntilIdle to throw on the caller's thread. work_ stays set while it runs, which
            // is what marks the thread as busy.
            work_();
        } catch (...) {
            failure = std::current_exception();
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        lock.lock();
        busySeconds_ += took.count();
        // The first failure is kept until someone collects it.
        if (failure && !failure_) {
            failure_ = failure;
        }
        work_ = nullptr;
        // Callers and this thread wait on the same condition variable, so all are woken and each
        // tests its own condition.
        changed_.notify_all();
    }
    // The device goes back to the thread that had it, which SDL's renderer makes current there again.
    if (handedContext_ && SDL_GL_GetCurrentContext() != nullptr) {
        SDL_GL_MakeCurrent(window_, nullptr);
    }
    // What SDL kept for this thread, such as its last error, which a thread of SDL's own would free.
    SDL_TLSCleanup();
}

void GraphicsThread::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !work_; });
    // The exchange clears the failure, so it is reported once. After Hand, that happens at the
    // next call that waits.
    if (failure_) {
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
}

double GraphicsThread::busySeconds() {
    const std::scoped_lock lock(mutex_);
    return busySeconds_;
}

bool GraphicsThread::idle() {
    const std::scoped_lock lock(mutex_);
    return !work_;
}

// The slot must be empty, as new work would replace what is there. Without wait, the work may
// refer only to things that outlive the call.
void GraphicsThread::RunThere(std::function<void()> work, bool wait) {
    {
        const std::scoped_lock lock(mutex_);
        work_ = std::move(work);
    }
    changed_.notify_all();
    if (wait) {
        WaitUntilIdle();
    }
}

void GraphicsThread::Hand(const DrawList& list, Color background, Vec2 corner,
                          const std::function<void()>& whileIdle) {
    // May throw the previous frame's failure, in which case this list is not taken.
    WaitUntilIdle();
    graphics_.Take(list, background, corner, frame_);
    // The frame carries the atlas's news, so it goes whatever happens meanwhile.
    std::exception_ptr failure;
    // Runs after Take, so it may change the list without touching the frame. What it throws is
    // held back until the frame is on its way.
    if (whileIdle) {
        try {
            whileIdle();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    RunThere([this] { graphics_.Submit(frame_); }, false);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void GraphicsThread::SavePng(const DrawList& list, Color background, const std::filesystem::path& path) {
    WaitUntilIdle();
    graphics_.Take(list, background, {}, frame_);
    // Capturing path by reference relies on the wait, which also brings a failed write back to
    // this caller.
    RunThere([this, &path] { graphics_.SavePng(frame_, path); }, true);
}

}  // namespace engine
