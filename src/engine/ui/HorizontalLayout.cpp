/*
 * Lines up active child rectangles in two passes: the first sums their widths, the second places
 * them from the left end of the centred row.
 */
#include "engine/ui/HorizontalLayout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void HorizontalLayout::Rebuild() {
    GameObject& o = gameObject();
    const RectTransform& self = RectTransform::Of(o);
    float total = 0;
    int n = 0;
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* ch = o.GetChild(i);
        if (!ch->activeSelf()) continue;
        if (auto* r = ch->GetComponent<RectTransform>()) {
            total += r->size().x;
            ++n;
        }
    }
    if (n == 0) return;
    // Widths 100 and 50 with spacing 10 give 160, so the row starts 80 left of the centre.
    total += spacing * static_cast<float>(n - 1);
    const Rect box = self.LocalRect();
    const Vec2 centre = box.center();
    float left = centre.x - total / 2;
    for (size_t i = 0; i < o.childCount(); ++i) {
        GameObject* ch = o.GetChild(i);
        if (!ch->activeSelf()) continue;
        auto* r = ch->GetComponent<RectTransform>();
        if (!r) continue;
        const Vec2 s = r->size(), pv = r->pivot();
        const Vec3 lp = ch->localPosition();
        // A local position names the pivot, hence the pivot offsets; a middle pivot needs no
        // vertical one. Depth is kept.
        ch->SetLocalPosition({left + pv.x * s.x, centre.y + (pv.y - 0.5f) * s.y, lp.z});
        left += s.x + spacing;
    }
}

}  // namespace engine
