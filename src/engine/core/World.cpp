/*
 * Runs the frame loop and governs how objects are created, woken, updated and freed. Step advances
 * the clocks, then runs systems, component updates, the scheduler and tweens, and leaves queued
 * destruction and scene changes to the end. Components enter the update list through Listen, which
 * parks them in joined_; CompactUpdates merges them in by registration order before RunUpdates
 * walks the list. Destroy only queues, so pointers stay usable until FlushDestroyed runs the
 * teardown callbacks and frees the memory.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

World::World(uint32_t seed) : scheduler_(*this), tweens_(*this), random_(seed) {
    // The hidden parent of objects created without one; roots() is simply its child list.
    root_.reset(new GameObject(*this, "__root"));
}

World::~World() {
    // Tear down in a fixed order: nothing runs any more, then objects go.
    tearingDown_ = true;
    scheduler_.Clear();
    tweens_.Clear();
    // Callbacks run over all the trees before the clear below frees any of them, so a handler can
    // still reach objects in another tree.
    for (auto& r : root_->children_) TeardownSubtree(*r);
    root_->children_.clear();
    updates_.clear();
    joined_.clear();
    services_.clear();
}


const std::vector<std::unique_ptr<GameObject>>& World::roots() const {
    return root_->children_;
}

GameObject* World::CreateObject(std::string_view name, GameObject* parent) {
    GameObject* p = parent ? parent : root_.get();
    std::unique_ptr<GameObject> obj(new GameObject(*this, name));
    GameObject* raw = obj.get();
    // A new object starts as active as its parent. Nothing is woken here; that is left to
    // AwakeSubtree.
    raw->activeInHierarchy_ = p->activeInHierarchy_;
    p->AddChildAt(std::move(obj), p->children_.size());
    return raw;
}

void World::RegisterComponent(Component* c) {
    // Numbers rise with registration and are the sort key of the update list.
    c->order_ = ++nextOrder_;
}

void World::Listen(Component* c) {
    c->listening_ = true;
    // An unstarted component joins even if it wants no updates, because RunUpdates is also what
    // calls Start.
    if (c->started_ && !c->wantsUpdate_) return;
    if (c->updateSlot_ != Component::kNoSlot) return;  // still in the list
    if (!c->joinPending_) {
        c->joinPending_ = true;
        c->joinSlot_ = joined_.size();
        joined_.push_back(c);
    }
    // Joining while the list runs: it runs this frame if the list has not passed its place yet
    // (and it existed when the list began), as it would in a list of every component.
    if (updating_ && c->order_ <= loopLimit_ && c->order_ > loopLast_) {
        // loopJoined_ stays sorted by order_. Since orders are unique, a component already present
        // sits just before the position found, which is how a second insert is avoided.
        auto at =
            std::upper_bound(loopJoined_.begin(), loopJoined_.end(), c,
                             [](const Component* a, const Component* b) { return a->order_ < b->order_; });
        if (at == loopJoined_.begin() || *(at - 1) != c) loopJoined_.insert(at, c);
    }
}

void World::Unlisten(Component* c) {
    // Only the flag changes. The slot stays until CompactUpdates drops it, so indexes do not shift
    // under a running loop.
    c->listening_ = false;
}

// Must run before a component is freed, as updates_, joined_ and loopJoined_ hold raw pointers.
void World::ForgetComponent(Component* c) {
    c->listening_ = false;
    if (c->updateSlot_ != Component::kNoSlot) updates_[c->updateSlot_] = nullptr;
    c->updateSlot_ = Component::kNoSlot;
    // Left as a gap, so that freeing many components that joined in one frame stays linear.
    if (c->joinPending_) joined_[c->joinSlot_] = nullptr;
    c->joinPending_ = false;
    if (auto at = std::find(loopJoined_.begin(), loopJoined_.end(), c); at != loopJoined_.end()) {
        // Keeps the cursor on the same next component: with loopNext_ at 2, erasing entry 0 shifts
        // the rest down, so the cursor becomes 1.
        if (static_cast<size_t>(at - loopJoined_.begin()) < loopNext_) --loopNext_;
        loopJoined_.erase(at);
    }
}

// Drops stale entries in place, which keeps updates_ sorted, then sorts the newcomers and merges
// the two. RunUpdates relies on that order.
void World::CompactUpdates() {
    size_t w = 0;
    for (Component* c : updates_) {
        if (!c) continue;
        if (!c->listening_ || (c->started_ && !c->wantsUpdate_)) {
            c->updateSlot_ = Component::kNoSlot;
            continue;
        }
        updates_[w++] = c;
    }
    updates_.resize(w);
    if (!joined_.empty()) {
        std::erase_if(joined_, [](Component* c) {
            if (!c) return true;
            c->joinPending_ = false;
            return !c->listening_ || c->updateSlot_ != Component::kNoSlot;
        });
        const auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
        std::sort(joined_.begin(), joined_.end(), byOrder);
        merged_.resize(updates_.size() + joined_.size());
        std::merge(updates_.begin(), updates_.end(), joined_.begin(), joined_.end(), merged_.begin(),
                   byOrder);
        updates_.swap(merged_);
        joined_.clear();
    }
    // A merge moves entries, so the slots are renumbered: orders 1 and 5 joined by 3 become 1, 3,
    // 5, and 5 goes from slot 1 to slot 2.
    for (size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateSlot_ = i;
}

void World::AwakeSubtree(GameObject& obj) {
    if (!obj.activeInHierarchy_) return;  // woken when first activated
    // Every Awake on this object comes before its first OnEnable, and the object comes before its
    // children. Loops go by index because a callback may add components and reallocate the vector.
    // The flags are set before the calls, so a nested pass does not repeat them.
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
    for (size_t i = 0; i < obj.components_.size(); ++i) {
        Component* c = obj.components_[i].get();
        if (c->enabled_ && obj.activeInHierarchy_ && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            Listen(c);
            c->OnEnable();
        }
    }
    for (size_t i = 0; i < obj.children_.size(); ++i) AwakeSubtree(*obj.children_[i]);
}

GameObject* World::Instantiate(const Prefab& prefab, GameObject* parent) {
    if (!prefab.valid()) {
        LogError("Instantiate: empty template '{}'", prefab.name());
        return nullptr;
    }
    // Counts nesting. If a builder instantiates another prefab, the count goes 1, 2, 1, 0; only
    // the outermost call wakes objects, and the inner one, finished first, is first in the list.
    ++constructing_;
    GameObject* obj = nullptr;
    if (prefab.build_) {
        obj = CreateObject(prefab.name_, parent);
        prefab.build_(*obj);
    } else if (GameObject* proto = prefab.proto_.get()) {
        obj = CloneObject(*proto, parent ? parent : root_.get());
        obj->SetName(prefab.name_);
    }
    pendingAwake_.emplace_back(obj);
    if (--constructing_ == 0) {
        // Awake every object built in this call (nested Instantiates included), in build order.
        for (size_t i = 0; i < pendingAwake_.size(); ++i)
            if (GameObject* o = pendingAwake_[i].get()) AwakeSubtree(*o);
        pendingAwake_.clear();
    }
    return obj;
}

GameObject* World::CloneObject(const GameObject& src, GameObject* parent) {
    GameObject* o = CreateObject(src.name_, parent);
    o->tag_ = src.tag_;
    o->layer = src.layer;
    o->localPosition_ = src.localPosition_;
    o->localRotation_ = src.localRotation_;
    o->localScale_ = src.localScale_;
    o->activeSelf_ = src.activeSelf_;
    // Active only if both the source's own flag and the new parent allow it; the source's
    // hierarchy state is not copied.
    o->activeInHierarchy_ = src.activeSelf_ && (parent ? parent->activeInHierarchy_ : true);
    LogWarn("Instantiate: '{}' copied without its components (copy templates by builder)", src.name_);
    for (auto& ch : src.children_) CloneObject(*ch, o);
    return o;
}

Prefab Prefab::FromPrototype(GameObject& prototype) {
    Prefab p;
    p.name_ = prototype.name();
    // A handle, not ownership: the prototype must still exist when Instantiate copies it.
    p.proto_ = Handle<GameObject>(&prototype);
    p.id_ = std::make_shared<char>();
    return p;
}

void World::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->IsDestroyed() || obj->destroyQueued_) return;
    if (delaySeconds > 0) {
        // Due in game time: a 2 second delay asked for at time 10 falls due at 12, and a time
        // scale of 0 holds it back. destroyQueued_ stays unset, so an immediate Destroy can still
        // come first.
        delayedDestroys_.push_back({Handle<GameObject>(obj), time_ + delaySeconds});
        return;
    }
    obj->destroyQueued_ = true;
    destroyQueue_.push_back(obj);
}

void World::Destroy(Component* c) {
    if (c && !c->IsDestroyed()) componentDestroyQueue_.push_back(c);
}

// Runs the end-of-life callbacks, children before their parent, without freeing objects. OnDisable
// is called only where OnEnable was, and OnDestroy only after Awake.
void World::TeardownSubtree(GameObject& obj) {
    for (auto& ch : obj.children_) TeardownSubtree(*ch);
    for (auto& c : obj.components_) {
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            Unlisten(c.get());
            c->OnDisable();
        }
        if (c->awoken_) c->OnDestroy();
        scheduler_.Forget(c.get());
        ForgetComponent(c.get());
    }
    for (auto* s : systems_) s->OnObjectDestroyed(obj);
    // The destructor has already cleared the tweens.
    if (tearingDown_) return;
    tweens_.OnTargetDestroyed(&obj);
}

void World::DestroyNow(GameObject* obj) {
    if (obj->IsDestroyed()) return;
    // Deactivate first so that OnDisable runs while the tree is whole.
    if (obj->activeInHierarchy_) {
        obj->activeSelf_ = false;
        obj->UpdateActiveInHierarchy(false);
    }
    TeardownSubtree(*obj);
    // The list holds raw pointers, so the entry goes before the object is freed.
    keepOnLoad_.erase(std::remove(keepOnLoad_.begin(), keepOnLoad_.end(), obj), keepOnLoad_.end());
    if (obj->parent_) {
        auto self = obj->DetachFromParent();
        self.reset();  // frees the subtree; handles now report gone
    }
}

void World::DestroyComponentNow(Component* c) {
    if (c->IsDestroyed()) return;
    GameObject* o = c->owner_;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Unlisten(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    scheduler_.Forget(c);
    ForgetComponent(c);
    auto& list = o->components_;
    // This frees c, so every step that needs the pointer comes before it.
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
}

void World::ProcessDestroys() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_) {
            // The small slack lets a due time missed only through rounding count as reached.
            if (GameObject* o = d.obj.get(); o && d.due <= time_ + 1e-9) {
                Destroy(o);
                d.obj.Reset();
            } else if (!o) {
                d.obj.Reset();
            }
        }
        std::erase_if(delayedDestroys_, [](const PendingDestroy& d) { return !d.obj; });
    }
    FlushDestroyed();
}

void World::FlushDestroyed() {
    // Destroy handlers may queue more.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        // Swapped into a local list, since handlers may push to the member while this one is
        // walked. Components go before objects, while their owners still exist.
        std::vector<Component*> comps;
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) DestroyComponentNow(c);
        std::vector<GameObject*> objs;
        objs.swap(destroyQueue_);
        // Freeing one object can free another in the batch, such as a queued child of a queued
        // parent; its handle then reads null and is skipped.
        std::vector<Handle<GameObject>> handles(objs.begin(), objs.end());
        for (auto& h : handles)
            if (GameObject* o = h.get()) DestroyNow(o);
    }
}

GameObject* World::Find(std::string_view name) const {
    for (auto& r : root_->children_) {
        if (!r->activeInHierarchy_) continue;
        if (r->name_ == name) return r.get();
        if (auto* f = r->FindDeep(name); f && f->activeInHierarchy_) return f;
    }
    return nullptr;
}

void World::DontDestroyOnLoad(GameObject* obj) {
    while (obj->parent()) obj = obj->parent();
    if (std::find(keepOnLoad_.begin(), keepOnLoad_.end(), obj) == keepOnLoad_.end())
        keepOnLoad_.push_back(obj);
}

void World::RegisterScene(std::string name, std::function<void(World&)> build) {
    scenes_[std::move(name)] = std::move(build);
}

void World::LoadScene(std::string_view name) {
    // Only a request: Step loads the scene at the end of the frame, and the last name given wins.
    pendingScene_.assign(name);
}

void World::LoadSceneNow(std::string_view name) {
    auto it = scenes_.find(std::string(name));
    // Checked before anything is destroyed, so an unknown name leaves the current scene standing.
    if (it == scenes_.end()) {
        LogError("LoadScene: no scene named '{}'", name);
        return;
    }
    for (auto& r : root_->children_) {
        if (std::find(keepOnLoad_.begin(), keepOnLoad_.end(), r.get()) == keepOnLoad_.end()) Destroy(r.get());
    }
    // The old scene is gone, its callbacks run, before the new one is built.
    FlushDestroyed();
    sceneName_.assign(name);
    it->second(*this);
}

void World::AddSystem(WorldSystem* s) {
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void World::RemoveSystem(WorldSystem* s) {
    std::erase(systems_, s);
}

void World::RunUpdates() {
    CompactUpdates();
    updating_ = true;
    // Components registered during the loop get higher numbers and wait for the next frame.
    loopLimit_ = nextOrder_;
    loopLast_ = 0;
    loopNext_ = 0;
    const size_t n = updates_.size();
    size_t i = 0;
    for (;;) {
        // The next in registration order: from the list, or among those that joined meanwhile.
        while (i < n && (!updates_[i] || !updates_[i]->listening_)) ++i;
        Component* c = i < n ? updates_[i] : nullptr;
        // Takes the lower order of the two sorted lists. With 1, 4 and 9 listed, 6 enabled during
        // 4 runs before 9, while 2 enabled then waits for the next frame.
        if (loopNext_ < loopJoined_.size() && (!c || loopJoined_[loopNext_]->order_ < c->order_)) {
            c = loopJoined_[loopNext_++];
        } else if (c) {
            ++i;
        } else {
            break;
        }
        loopLast_ = c->order_;
        if (!c->listening_ || !c->enabled_ || !c->awoken_ || !c->owner_->activeInHierarchy_) continue;
        if (!c->started_) {
            // Start may disable or free its own component, so the handle is tested before c is
            // touched again.
            const Handle<Component> alive(c);
            c->started_ = true;
            c->Start();
            if (!alive || !c->listening_ || !c->enabled_ || !c->owner_->activeInHierarchy_) continue;
        }
        c->Update();
    }
    loopJoined_.clear();
    updating_ = false;
}

void World::Step(float unscaledDeltaSeconds) {
    ++frame_;
    // Long hitches are cut to maximumDeltaTime and negative steps to 0. At time scale 0.5, a 0.02
    // second step moves game time by 0.01 and unscaled time by 0.02.
    unscaledDeltaTime_ = std::clamp(unscaledDeltaSeconds, 0.f, maximumDeltaTime);
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    eventTime_ = time_;

    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Physics(*this);
    RunUpdates();
    scheduler_.ResumeRoutines();
    scheduler_.RunTimedCalls();
    tweens_.Update();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->LateFrame(*this);
    ProcessDestroys();
    if (!pendingScene_.empty()) {
        // Taken out and cleared first, so a LoadScene call made while the new scene builds is kept
        // for the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
}

}  // namespace engine
