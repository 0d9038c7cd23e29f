/*
 * Reuses inactive children of one parent in place of instantiating a template again, with one pool
 * per parent and template id. Idle objects form a doubly linked list through fields in the objects
 * themselves, so joining and leaving take constant time. Take reactivates the head of that list or
 * instantiates a new object when it is empty.
 */
#include "engine/core/ObjectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

ObjectPool& ObjectPool::For(GameObject& parent, const Prefab& tmpl) {
    for (auto& p : parent.pools_)
        if (p->tmpl_.id() == tmpl.id()) return *p;
    parent.pools_.push_back(std::make_unique<ObjectPool>(parent, tmpl));
    return *parent.pools_.back();
}

ObjectPool::ObjectPool(GameObject& parent, const Prefab& tmpl) : parent_(&parent), tmpl_(tmpl) {
    // Idle objects already there join, the first child first in line.
    for (size_t i = parent.childCount(); i-- > 0;) {
        // PushIdle adds at the head, so walking backwards over children A, B leaves A at the head.
        GameObject* c = parent.GetChild(i);
        if (!c->pool_ && !c->activeSelf() && c->name() == tmpl.name()) Adopt(*c);
    }
}

ObjectPool::~ObjectPool() {
    while (head_) Leave(*head_);
}

bool ObjectPool::IsIdle(const GameObject& o) const {
    return o.pool_ == this && o.poolIdle_;
}

void ObjectPool::PushIdle(GameObject& o) {
    o.poolIdle_ = true;
    o.poolPrev_ = nullptr;
    o.poolNext_ = head_;
    if (head_) head_->poolPrev_ = &o;
    head_ = &o;
    ++idle_;
}

void ObjectPool::Unlink(GameObject& o) {
    // poolIdle_ tells whether the links are in use; an unlisted object must not touch head_ or the
    // count.
    if (!o.poolIdle_) return;
    if (o.poolPrev_)
        o.poolPrev_->poolNext_ = o.poolNext_;
    else
        head_ = o.poolNext_;
    if (o.poolNext_) o.poolNext_->poolPrev_ = o.poolPrev_;
    o.poolPrev_ = o.poolNext_ = nullptr;
    o.poolIdle_ = false;
    --idle_;
}

void ObjectPool::Leave(GameObject& o) {
    Unlink(o);
    o.pool_ = nullptr;
}

void ObjectPool::ActiveChanged(GameObject& o) {
    if (!o.activeSelf_ && !o.poolIdle_)
        PushIdle(o);
    else if (o.activeSelf_ && o.poolIdle_)
        Unlink(o);
}

// An object belongs to one pool at a time, so it leaves its old one first. With listIdle false, an
// inactive object stays unlisted until GiveBack or ActiveChanged lists it.
void ObjectPool::Adopt(GameObject& o, bool listIdle) {
    if (o.pool_ == this) return;
    if (o.pool_) o.pool_->Leave(o);
    o.pool_ = this;
    if (listIdle && !o.activeSelf_) PushIdle(o);
}

void ObjectPool::GiveBack(GameObject& o) {
    if (o.pool_ == this && !o.activeSelf_ && !o.poolIdle_) PushIdle(o);
}

GameObject* ObjectPool::PopIdle() {
    while (GameObject* o = head_) {
        // Unlinked before Take activates it, so the list never offers an object in use.
        Unlink(*o);
        if (!o->destroyQueued_) return o;
        o->pool_ = nullptr;  // going at the end of the frame
    }
    return nullptr;
}

GameObject* ObjectPool::Take() {
    if (GameObject* o = PopIdle()) {
        o->SetActive(true);
        return o;
    }
    GameObject* o = parent_->world().Instantiate(tmpl_, parent_);
    if (!o) return nullptr;
    o->SetName(tmpl_.name());
    Adopt(*o);
    return o;
}

}  // namespace engine
