/*
 * Stacks menu widgets from small steps: a rectangle object under a parent, then the components
 * that draw it. Pictures and texts ignore presses, so a press on a button's icon or label lands on
 * the button's own image. The round and wide buttons share the same button, picture and label
 * steps and bind their action last.
 */
#include "scene/UiBuild.h"

#include "engine/ui/RectTransform.h"
#include "shell/LocalText.h"
#include "shell/Translations.h"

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

engine::Text* UiText(World& w, GameObject* parent, const char* name, UiWords text, int fontSize, Vec2 size,
                     Vec2 pos, engine::Color c, Vec2 anchor) {
    GameObject* o = UiRect(w, parent, name, size, pos, anchor);
    // A key is translated at once for the first display; LocalText below gets the key itself,
    // since the translated words couldn't be looked up again in another language.
    auto* t = o->AddComponent<engine::Text>(text.isKey ? std::string_view(Tr(w, text.text)) : text.text,
                                            fontSize, c);
    t->raycastTarget = false;
    if (text.isKey) o->AddComponent<LocalText>(text.text);
    return t;
}

engine::Text* UiLabel(World& w, GameObject* parent, const char* name, UiWords text, int fontSize, Vec2 size,
                      Vec2 pos, engine::Color c, engine::TextAlign align, Vec2 anchor) {
    auto* t = UiText(w, parent, name, text, fontSize, size, pos, c, anchor);
    t->alignment = align;
    t->SetBold(true);
    return t;
}

engine::Text* UiPurse(World& w, GameObject* parent, Vec2 pos, Vec2 anchor) {
    GameObject* purse = UiRect(w, parent, "Purse", {220, 64}, pos, anchor);
    purse->AddComponent<engine::Image>("purse")->raycastTarget = false;
    // The capsule reaches from -110 to 110. The icon covers -106 to -54 and the number's box -51
    // to 99, so the two don't overlap.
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

engine::Button* UiBind(engine::Button* b, UiAction action) {
    GameObject* o = &b->gameObject();
    b->AddListener([o, action = std::move(action)] { action(o); });
    return b;
}

// The caption's centre lies half the button, a gap of 5 and half the caption below the button's
// centre: by default -62 - 5 - 17 = -84, which puts its top edge at -67, just under the button's
// edge at -62.
engine::Button* UiRoundButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                              UiWords caption, Vec2 pos, UiAction action, Vec2 size, Vec2 captionSize) {
    engine::Button* b = UiButton(w, parent, name, "button_round", size, pos);
    // Follows the width alone: 124 gives an icon of about 70.
    const float iconSide = size.x * 0.565f;
    UiPicture(w, &b->gameObject(), "Icon", icon, {iconSide, iconSide}, {0, 2});
    // Under the button and part of it: hidden with it.
    UiLabel(w, &b->gameObject(), "Caption", caption, 24, captionSize,
            {0, -size.y / 2 - 5 - captionSize.y / 2}, kSky);
    return UiBind(b, std::move(action));
}

engine::Button* UiWideButton(World& w, GameObject* parent, const char* name, std::string_view icon,
                             UiWords label, Vec2 pos, UiAction action, Vec2 size) {
    engine::Button* b = UiButton(w, parent, name, "button", size, pos);
    b->pressedSprite = "button_pressed";
    GameObject* o = &b->gameObject();
    if (icon.empty()) {
        UiLabel(w, o, "Text", label, 42, {size.x - 40, 70}, {0, 4});
    } else {
        // At the default width of 380 the icon covers -165 to -105 and the label, 280 wide around
        // 35, covers -105 to 175: they meet without overlapping.
        UiPicture(w, o, "Icon", icon, {60, 60}, {-size.x / 2 + 55, 4});
        UiLabel(w, o, "Text", label, 40, {size.x - 100, 70}, {35 + (size.x - 380) / 2, 4});
    }
    return UiBind(b, std::move(action));
}

}  // namespace game
