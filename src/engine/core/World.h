#pragma once
// The engine's context: the object tree, time, the random generator, timed
// calls, routines, tweens, subsystems and services. The headless driver and the
// desktop front end each create one and call Step once a frame. Worlds share
// nothing: several may run in one process, each stepped by one thread at a time.
//
// One frame (Step):
//   1. systems gather input           2. fixed physics steps and contacts
//   3. Start for new components, then Update for active ones
//   4. routines whose wait is over resume; due timed calls run
//   5. tweens advance                  6. late systems, deferred destroys, scene loads

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TweenManager.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Component;

class World final {
  public:
    explicit World(uint32_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- frame ---
    // Advances one frame of `unscaledDeltaSeconds` real time (capped by maximumDeltaTime).
    void Step(float unscaledDeltaSeconds);
    uint64_t frameCount() const { return frame_; }

    // --- time ---
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    // Game time of this frame (scaled) and real time of this frame.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Game time since start (scaled) and real time since start.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Longest real time one frame may account for; a stall longer than this slows the game
    // down instead of making it jump.
    float maximumDeltaTime = 0.1f;

    engine::Random& random() { return random_; }
    const engine::Random& random() const { return random_; }
    int32_t RandomInt(int32_t smallest, int32_t largest) { return random_.RandomInt(smallest, largest); }
    float RandomFloat(float a, float b) { return random_.RandomFloat(a, b); }

    // --- objects ---
    // A new active object, a scene root when `parent` is nullptr, placed last among its siblings.
    GameObject* CreateObject(std::string_view name, GameObject* parent = nullptr);
    // Builds an object from a template as the last child of `parent`, named like the template.
    GameObject* Instantiate(const Prefab& prefab, GameObject* parent = nullptr);
    // Destroys `obj` and its subtree at the end of this frame, or `delaySeconds` of game time later.
    void Destroy(GameObject* obj, float delaySeconds = 0);
    // Destroys a component at the end of this frame.
    void Destroy(Component* c);
    // Frees everything queued for destruction now (used between scenes and by tests).
    void FlushDestroyed();
    // Scene roots, in order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const;
    // First active object with that name anywhere, or nullptr.
    GameObject* Find(std::string_view name) const;
    // Keeps a scene root alive across LoadScene.
    void DontDestroyOnLoad(GameObject* obj);

    // --- scenes ---
    void RegisterScene(std::string name, std::function<void(World&)> build);
    // At the end of this frame: destroys the scene roots (except DontDestroyOnLoad ones) and builds
    // the scene. Unknown names are logged and ignored.
    void LoadScene(std::string_view name);
    // The same at once (tests, start-up).
    void LoadSceneNow(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }

    // --- subsystems and services ---
    // Not owned; must outlive its registration (RemoveSystem or the World's end).
    void AddSystem(WorldSystem* s);
    void RemoveSystem(WorldSystem* s);
    template <typename T>
    void SetService(std::shared_ptr<T> s) {
        services_[std::type_index(typeid(T))] = std::move(s);
    }
    template <typename T>
    T* GetService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The same, shared (another world may use the same service).
    template <typename T>
    std::shared_ptr<T> GetSharedService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    Scheduler& scheduler() { return scheduler_; }
    TweenManager& tweens() { return tweens_; }

    // Game time at which the timed call or routine wait now running was due (the frame's
    // time otherwise); follow-up waits count from it so that their sum does not depend on
    // the frame rate.
    double eventTime() const { return eventTime_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class Scheduler;

    void RegisterComponent(Component* c);
    // The per-frame list: `c` is about to get OnEnable / has had OnDisable / is being freed.
    void Listen(Component* c);
    void Unlisten(Component* c);
    void ForgetComponent(Component* c);
    // Merges the components that joined since the last frame into the list, drops those gone.
    void CompactUpdates();
    void AwakeSubtree(GameObject& obj);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void TeardownSubtree(GameObject& obj);
    void RunUpdates();
    void ProcessDestroys();
    GameObject* CloneObject(const GameObject& src, GameObject* parent);

    std::unique_ptr<GameObject> root_;
    // Active, enabled components that update, in registration order (entries that left are
    // skipped until the next compaction); those that joined since; those that joined while the
    // list runs and come after the one running.
    std::vector<Component*> updates_, joined_, loopJoined_, merged_;
    uint64_t nextOrder_ = 0;
    bool updating_ = false;
    uint64_t loopLimit_ = 0, loopLast_ = 0;
    size_t loopNext_ = 0;
    std::vector<WorldSystem*> systems_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::unordered_map<std::string, std::function<void(World&)>> scenes_;
    std::string sceneName_;
    std::string pendingScene_;

    struct PendingDestroy {
        Handle<GameObject> obj;
        double due;
    };
    std::vector<PendingDestroy> delayedDestroys_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<GameObject*> keepOnLoad_;
    int constructing_ = 0;
    bool tearingDown_ = false;
    std::vector<Handle<GameObject>> pendingAwake_;

    Scheduler scheduler_;
    TweenManager tweens_;
    engine::Random random_;

    uint64_t frame_ = 0;
    float timeScale_ = 1;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double time_ = 0;
    double unscaledTime_ = 0;
    double eventTime_ = 0;
};

}  // namespace engine
