#include "engine/render/graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/platform/screen.h"
#include "engine/render/atlas.h"
#include "engine/render/draw_list.h"

namespace engine {
namespace {

// The byte order of Bitmap::Pixel.
constexpr SDL_PixelFormatEnum kPixelFormat = SDL_PIXELFORMAT_RGBA32;

void Check(bool succeeded, std::string_view what) {
    if (!succeeded) {
        Fail("cannot {}: {}", what, SDL_GetError());
    }
}

void SetDrawColor(SDL_Renderer* renderer, Color color) {
    const auto byte = [](float channel) { return static_cast<Uint8>(RoundToInt(Clamp01(channel) * 255)); };
    SDL_SetRenderDrawColor(renderer, byte(color.r), byte(color.g), byte(color.b), SDL_ALPHA_OPAQUE);
}

}  // namespace

Graphics::Graphics(SDL_Window* window, Atlas& atlas) : atlas_(atlas) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    renderer_.reset(SDL_CreateRenderer(window, -1, 0));
    Check(renderer_ != nullptr, "start drawing");
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_.get(), &info) == 0 &&
        std::string_view(info.name).starts_with("opengl")) {
        flush_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));
    }
}

void Graphics::DestroyRenderer(SDL_Renderer* renderer) {
    SDL_DestroyRenderer(renderer);
}

void Graphics::DestroyTexture(SDL_Texture* texture) {
    SDL_DestroyTexture(texture);
}

void Graphics::Submit(const DrawList& list, Color background, Vec2 corner) {
    Show();
    SDL_Renderer* renderer = renderer_.get();
    if (std::exchange(verticalSync_, Screen::verticalSync()) != Screen::verticalSync()) {
        SDL_RenderSetVSync(renderer, verticalSync_ ? 1 : 0);
    }
    const SDL_Rect view{RoundToInt(corner.x), RoundToInt(corner.y), Screen::width(), Screen::height()};
    SDL_RenderSetViewport(renderer, nullptr);
    if (view.h <= Screen::maxRenderHeight() && corner == Vec2{}) {
        Draw(list, background);
    } else {
        const int height = std::min(view.h, Screen::maxRenderHeight());
        const int width = std::max(view.w * height / view.h, 1);
        TargetCanvas(width, height);
        SDL_RenderSetScale(renderer, static_cast<float>(width) / Screen::size().x,
                           static_cast<float>(height) / Screen::size().y);
        Draw(list, background);
        SDL_SetRenderTarget(renderer, nullptr);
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
    if (std::exchange(submitted_, false)) {
        SDL_RenderPresent(renderer_.get());
    }
}

void Graphics::Present(const DrawList& list, Color background, Vec2 corner) {
    Submit(list, background, corner);
    Show();
}

void Graphics::SavePng(const DrawList& list, Color background, const std::filesystem::path& path) {
    Show();
    const CPointer<SDL_Surface, SDL_FreeSurface> picture(
        SDL_CreateRGBSurfaceWithFormat(0, Screen::width(), Screen::height(), 24, SDL_PIXELFORMAT_RGB24));
    Check(picture != nullptr, "make a screenshot");
    TargetCanvas(picture->w, picture->h);
    Draw(list, background);
    const int result = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB24, picture->pixels,
                                            picture->pitch);
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    Check(result == 0, "read the screen");
    Check(IMG_SavePNG(picture.get(), path.c_str()) == 0, "write " + path.string());
}

void Graphics::SyncAtlas() {
    std::erase_if(pages_, [this](const auto& page) { return !atlas_.pages().contains(page.first); });
    for (const auto& [number, page] : atlas_.pages()) {
        Texture& texture = pages_[number];
        if (!texture) {
            texture.reset(SDL_CreateTexture(renderer_.get(), kPixelFormat, SDL_TEXTUREACCESS_STATIC,
                                            page.width, page.height));
            Check(texture != nullptr, "make an atlas page");
            SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        }
    }
    for (const Atlas::Upload& upload : atlas_.TakeUploads()) {
        const SDL_Rect place{upload.x, upload.y, upload.bitmap.width, upload.bitmap.height};
        SDL_UpdateTexture(pages_.at(upload.page).get(), &place, upload.bitmap.pixels.data(),
                          place.w * static_cast<int>(sizeof(Bitmap::Pixel)));
    }
}

void Graphics::TargetCanvas(int width, int height) {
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

void Graphics::Draw(const DrawList& list, Color background) {
    SyncAtlas();
    SDL_Renderer* renderer = renderer_.get();
    SetDrawColor(renderer, background);
    SDL_RenderClear(renderer);
    constexpr int kStride = sizeof(DrawList::Vertex);
    for (const DrawList::Batch& batch : list.batches()) {
        const int left = RoundToInt(batch.clip.min.x);
        const int top = Screen::height() - RoundToInt(batch.clip.max.y);
        const SDL_Rect clip{left, top, RoundToInt(batch.clip.max.x) - left,
                            Screen::height() - RoundToInt(batch.clip.min.y) - top};
        if (SDL_RectEmpty(&clip)) {
            continue;
        }
        SDL_RenderSetClipRect(renderer, &clip);
        const DrawList::Vertex* first = list.vertices().data() + batch.firstVertex;
        SDL_RenderGeometryRaw(renderer, pages_.at(batch.page).get(), &first->position.x, kStride,
                              reinterpret_cast<const SDL_Color*>(first->color.data()), kStride, &first->uv.x,
                              kStride, batch.vertexCount, list.indices().data() + batch.firstIndex,
                              batch.indexCount, sizeof(int));
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine
