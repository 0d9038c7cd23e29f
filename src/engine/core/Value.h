#pragma once
// The small typed argument of an event: none, int, float, bool, enum (stored
// as int), a vector, or a pointer to a record that lives for the duration of
// the synchronous call.

#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Vec3.h"

namespace engine {

class Value {
  public:
    enum class Kind : uint8_t { None, Int, Float, Bool, Enum, Vec, Record };

    Value() = default;
    Value(int32_t v) : kind_(Kind::Int), i_(v) {}                       // NOLINT
    Value(float v) : kind_(Kind::Float), f_(v) {}                       // NOLINT
    Value(double v) : kind_(Kind::Float), f_(static_cast<float>(v)) {}  // NOLINT
    Value(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}                 // NOLINT
    Value(const Vec3& v) : kind_(Kind::Vec), v_(v) {}                   // NOLINT
    template <typename E>
    requires std::is_enum_v<E> Value(E e)
        : kind_(Kind::Enum), i_(static_cast<int32_t>(e)), type_(&typeid(E)) {}  // NOLINT

    // A record passed by address; valid only during the call it is passed to.
    template <typename T>
    static Value Record(const T& r) {
        Value v;
        v.kind_ = Kind::Record;
        v.p_ = &r;
        v.type_ = &typeid(T);
        return v;
    }

    Kind kind() const { return kind_; }
    bool IsNone() const { return kind_ == Kind::None; }

    // Numeric reads convert between int, float, bool and enum; other kinds read as 0.
    int32_t AsInt() const {
        if (kind_ == Kind::Float) return static_cast<int32_t>(f_);
        return (kind_ == Kind::Int || kind_ == Kind::Bool || kind_ == Kind::Enum) ? i_ : 0;
    }
    float AsFloat() const { return kind_ == Kind::Float ? f_ : static_cast<float>(AsInt()); }
    bool AsBool() const { return AsInt() != 0; }
    Vec3 AsVec() const { return kind_ == Kind::Vec ? v_ : Vec3{}; }
    template <typename E>
    E AsEnum() const {
        return static_cast<E>(AsInt());
    }
    // The record, or nullptr when the value holds another type.
    template <typename T>
    const T* AsRecord() const {
        return (kind_ == Kind::Record && *type_ == typeid(T)) ? static_cast<const T*>(p_) : nullptr;
    }

  private:
    Kind kind_ = Kind::None;
    union {
        int32_t i_ = 0;
        float f_;
        const void* p_;
    };
    Vec3 v_{};
    const std::type_info* type_ = nullptr;
};

}  // namespace engine
