/*
 * Keeps the object tree: who owns whom, transforms relative to the parent, and the waking and
 * sleeping of components. A parent owns its children and each child points back through parent_;
 * the transform of a topmost object is left out of its descendants' world values.
 * activeInHierarchy_ caches an object's own flag combined with its parent's, and
 * UpdateActiveInHierarchy pushes changes down. Component callbacks run in the middle of these
 * walks and may change the object, so the loops go by index and flags are set before the calls.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Angles.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Turns counter-clockwise about the z axis: (1, 0) by 90 degrees becomes (0, 1), and z is kept.
Vec3 Rotate(const Vec3& v, float degrees) {
    // Most objects and their parents are not turned: no sine and cosine for them.
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

GameObject::GameObject(World& w, std::string_view name) : world_(&w), name_(name) {}

GameObject::~GameObject() {
    if (pool_) pool_->Leave(*this);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

GameObject* GameObject::FindDeep(std::string_view name) const {
    // Depth first: a match deep under an earlier child wins over a later direct child.
    for (auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

size_t GameObject::GetSiblingIndex() const {
    // 0 stands for the first child and also for an object without a parent.
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return i;
    return 0;
}

void GameObject::SetSiblingIndex(size_t index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const size_t cur = GetSiblingIndex();
    // The parent holds at least this object, so size() - 1 cannot wrap. The index is the final
    // place: in A B C D, moving A to 2 gives B C A D.
    index = std::min(index, sib.size() - 1);
    if (cur == index) return;
    auto self = std::move(sib[cur]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(cur));
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->children_.size() - 1);
}

// Needs a parent. The caller receives ownership, and dropping the result destroys the object.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& sib = parent_->children_;
    const size_t i = GetSiblingIndex();
    auto self = std::move(sib[i]);
    sib.erase(sib.begin() + static_cast<std::ptrdiff_t>(i));
    parent_ = nullptr;
    return self;
}

// Links the child only; its active state is not refreshed, which SetParent does afterwards.
void GameObject::AddChildAt(std::unique_ptr<GameObject> child, size_t index) {
    child->parent_ = this;
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = world_->root_.get();
    // Going under itself or a descendant would make a cycle cut off from the root, so it is
    // refused without a word. The same parent again only moves the object to the end.
    if (newParent == parent_ || newParent == this || newParent->IsChildOf(this)) {
        if (newParent == parent_) SetAsLastSibling();
        return;
    }
    // World values are computed through parent_, so they must be read before the object is
    // detached.
    const Vec3 wp = position();
    const float wr = rotation();
    const Vec3 ws = lossyScale();
    if (pool_) pool_->Leave(*this);  // pools hold children of their parent only
    auto self = DetachFromParent();
    newParent->AddChildAt(std::move(self), newParent->children_.size());
    if (worldPositionStays) {
        // The root's scale does not count, hence 1. A world scale of 2 under a parent of scale 4
        // becomes a local 0.5; an axis where the parent has 0 takes the world value undivided.
        const Vec3 ps = newParent->parent_ ? newParent->lossyScale() : Vec3{1, 1, 1};
        SetPosition(wp);
        SetRotation(wr);
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Done last because it can run callbacks, which then see the final place and transform.
    UpdateActiveInHierarchy(newParent->activeInHierarchy_);
}

// --- transform ---

Vec3 GameObject::TransformPoint(const Vec3& local) const {
    // Scale, then turn, then shift, then the same for the parent. With scale 2, rotation 90 and
    // position (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and (5, 2).
    Vec3 p{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
    p = Rotate(p, localRotation_) + localPosition_;
    return parent_ && parent_->parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
    // Undoes TransformPoint in reverse, so the outermost parent comes first.
    Vec3 p = parent_ && parent_->parent_ ? parent_->InverseTransformPoint(world) : world;
    p = Rotate(p - localPosition_, -localRotation_);
    // A scale of 0 flattened the axis and cannot be undone; 0 is given for it.
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

Vec3 GameObject::position() const {
    return parent_ && parent_->parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void GameObject::SetPosition(const Vec3& world) {
    localPosition_ = parent_ && parent_->parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::rotation() const {
    // Angles are added without wrapping: 350 under 20 gives 370.
    return parent_ && parent_->parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void GameObject::SetRotation(float worldDegrees) {
    localRotation_ = parent_ && parent_->parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 GameObject::lossyScale() const {
    // Multiplied axis by axis, without regard to rotations between the levels.
    if (!(parent_ && parent_->parent_)) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vec3 GameObject::up() const {
    return Rotate({0, 1, 0}, rotation());
}
Vec3 GameObject::right() const {
    return Rotate({1, 0, 0}, rotation());
}

// --- activation ---

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    UpdateActiveInHierarchy(parentActive);
    // Reached only when the object's own flag changes, not when a parent's does, and after the
    // callbacks have run.
    if (pool_) pool_->ActiveChanged(*this);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Children depend on this value alone, so an unchanged one ends the walk here.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (world_->constructing_ > 0) break;  // Instantiate wakes the tree once it is built
            // Marked before the call, so a nested activation from within Awake does not run it
            // twice. The mark is not cleared on deactivation, so waking again calls only OnEnable.
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Checked afresh because Awake may have disabled the component or deactivated the
            // object. enabledCalled_ pairs each OnEnable with one OnDisable.
            if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                world_->Listen(c);
                c->OnEnable();
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            // Done for each component, also one whose OnEnable has not run.
            world_->scheduler_.StopAll(c);
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                world_->Unlisten(c);
                c->OnDisable();
            }
        }
    }
    // A callback above may have changed this object's state again; children follow the latest.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(activeInHierarchy_);
}

// --- components ---

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    world_->RegisterComponent(raw);
    // A component added to an active object goes through the same steps as in
    // UpdateActiveInHierarchy; otherwise they wait until the object becomes active or the tree is
    // built.
    if (activeInHierarchy_ && world_->constructing_ == 0) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled_ && activeInHierarchy_ && !raw->enabledCalled_) {
            raw->enabledCalled_ = true;
            world_->Listen(raw);
            raw->OnEnable();
        }
    }
}

bool GameObject::Deliver(MessageKey message, const void* arg) {
    // True when at least one component handled the message; the others still receive it.
    bool handled = false;
    // Index loop: a handler may add components.
    for (size_t i = 0; i < components_.size(); ++i) handled |= components_[i]->HandleMessage(message, arg);
    return handled;
}

// Own components first, then each child's subtree. No active flag is checked here, so inactive
// children are reached as well.
void GameObject::Broadcast(MessageKey message, const void* arg) {
    Deliver(message, arg);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Broadcast(message, arg);
}

}  // namespace engine
