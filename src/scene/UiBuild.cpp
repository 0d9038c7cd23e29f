#include "scene/UiBuild.h"

#include "platform/RectTransform.h"

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::World;

GameObject* UiRect(World& w, GameObject* parent, const char* name, Vec2 size, Vec2 pos, Vec2 anchor,
                   Vec2 pivot) {
    GameObject* o = w.CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>(size, anchor, pivot)->SetAnchoredPosition(pos);
    return o;
}

engine::Image* UiPicture(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size,
                         Vec2 pos, Vec2 anchor) {
    auto* img = UiRect(w, parent, name, size, pos, anchor)->AddComponent<engine::Image>(sprite);
    img->raycastTarget = false;
    img->preserveAspect = true;
    return img;
}

engine::Text* UiText(World& w, GameObject* parent, const char* name, std::string_view text, int fontSize,
                     Vec2 size, Vec2 pos, engine::Color c, Vec2 anchor) {
    auto* t = UiRect(w, parent, name, size, pos, anchor)->AddComponent<engine::Text>(text, fontSize, c);
    t->raycastTarget = false;
    return t;
}

engine::Text* UiLabel(World& w, GameObject* parent, const char* name, std::string_view text, int fontSize,
                      Vec2 size, Vec2 pos, engine::Color c, engine::TextAlign align, Vec2 anchor) {
    auto* t = UiText(w, parent, name, text, fontSize, size, pos, c, anchor);
    t->alignment = align;
    t->SetBold(true);
    return t;
}

engine::Text* UiPurse(World& w, GameObject* parent, Vec2 pos, Vec2 anchor) {
    GameObject* purse = UiRect(w, parent, "Purse", {220, 64}, pos, anchor);
    purse->AddComponent<engine::Image>("purse")->raycastTarget = false;
    UiPicture(w, purse, "Icon", "icon_coin", {52, 52}, {-80, 0});
    return UiLabel(w, purse, "TxtCoin", "0", 34, {150, 50}, {24, 1}, engine::Color{1, 0.86f, 0.3f, 1},
                   engine::TextAlign::Left);
}

engine::Button* UiButton(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size,
                         Vec2 pos) {
    GameObject* o = UiRect(w, parent, name, size, pos);
    o->AddComponent<engine::Image>(sprite);
    return o->AddComponent<engine::Button>();
}

}  // namespace game
