/*
 * Draws sprites in a labelled grid and saves each grid as a picture. The gallery entry groups the
 * sprite files by folder, cuts each group into sheets and hands them over one by one. A sheet is a
 * temporary node that holds its own camera and its cells, and it is destroyed once saved.
 */
#include "driver/gallery.h"
#include "engine/core/resources.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_text.h"
#include "engine/scene/node.h"

namespace driver {
namespace {

// A cell is one world unit.
constexpr int kCellPixels = 160;
constexpr int kColumns = 10;
constexpr std::size_t kSpritesPerSheet = 80;

void AddCell(Node* sheet, const std::string& name, Vec2 centre) {
    Node* picture = Node::Create(name, sheet);
    picture->SetPosition(centre + Vec2{0, 0.07f});
    SpriteRenderer* sprite = picture->Add<SpriteRenderer>();
    sprite->SetSprite(name);
    sprite->SetSize(0.8f);

    Node* caption = Node::Create("caption", sheet);
    caption->SetPosition(centre - Vec2{0, 0.41f});
    WorldText* text = caption->Add<WorldText>();
    text->SetText(name);
    // Names of up to 18 characters keep the full 0.09; from 19 on the size shrinks, as 1.7 / 19 is
    // about 0.089.
    text->SetFontSize(std::min(0.09f, 1.7f / static_cast<float>(name.size())));
}

void SaveSheet(Gallery& gallery, const std::string& title, std::span<const std::string> names) {
    const int count = static_cast<int>(names.size());
    // Rounds up, so 11 names give (11 + 9) / 10 = 2 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    Screen::SetSize(kColumns * kCellPixels, rows * kCellPixels);
    Node* sheet = Node::Create("sheet");
    Camera* camera = sheet->Add<Camera>();
    camera->SetOrthographicSize(static_cast<float>(rows) / 2);
    camera->SetBackground(Color::Hex(0x9DB8A5));
    // Centre of the top left cell, with the grid centred on the origin: 8 rows give (-4.5, 3.5).
    const Vec2 first{(1.0f - kColumns) / 2, static_cast<float>(rows - 1) / 2};
    int cell = 0;
    for (const std::string& name : names) {
        const int row = cell / kColumns;
        AddCell(sheet, name, first + Vec2{static_cast<float>(cell % kColumns), static_cast<float>(-row)});
        ++cell;
    }
    gallery.Save("sprites/" + title);
    sheet->Destroy();
    gallery.Step();
}

}  // namespace

// Labelled contact sheets of every sprite, by folder.
GALLERY(sprites) {
    std::map<std::string, std::vector<std::string>> folders;
    for (const std::filesystem::path& file : Sprite::Files()) {
        std::string folder = file.parent_path().lexically_relative(Resources::Root() / "assets/sprites");
        // The folder becomes part of a file name, where a slash would start a subfolder.
        std::ranges::replace(folder, '/', '_');
        folders[folder].push_back(file.stem());
    }
    for (const auto& [folder, names] : folders) {
        // 170 names give sheets 1 and 2 of 80 and a sheet 3 of 10.
        for (std::size_t first = 0; first < names.size(); first += kSpritesPerSheet) {
            SaveSheet(gallery, fmt::format("{}_{}", folder, first / kSpritesPerSheet + 1),
                      std::span(names).subspan(first, std::min(kSpritesPerSheet, names.size() - first)));
        }
    }
}

}  // namespace driver
