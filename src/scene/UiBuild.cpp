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

engine::Button* UiButton(World& w, GameObject* parent, const char* name, std::string_view sprite, Vec2 size,
                         Vec2 pos) {
    GameObject* o = UiRect(w, parent, name, size, pos);
    o->AddComponent<engine::Image>(sprite);
    return o->AddComponent<engine::Button>();
}

}  // namespace game
