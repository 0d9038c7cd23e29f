#pragma once
// A template that World::Instantiate builds objects from: either a named builder
// function or a prototype object that is copied.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

class Prefab {
  public:
    using Builder = std::function<void(GameObject&)>;

    Prefab() = default;
    // `build` receives a fresh object already named `name`; it adds components and children.
    Prefab(std::string name, Builder build)
        : name_(std::move(name)), build_(std::move(build)), id_(std::make_shared<char>()) {}
    // Copies `prototype` (its subtree and every component that supports copying).
    static Prefab FromPrototype(GameObject& prototype);

    const std::string& name() const { return name_; }
    bool valid() const { return static_cast<bool>(build_) || static_cast<bool>(proto_); }
    // Shared by copies of one template, distinct between templates.
    const void* id() const { return id_.get(); }

  private:
    friend class World;
    std::string name_;
    Builder build_;
    Handle<GameObject> proto_;
    std::shared_ptr<char> id_;
};

}  // namespace engine
