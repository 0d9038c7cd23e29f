#pragma once
// Messages between components, checked when they compile. A message is declared once, as a type
// that gives its name and the type of its argument (void: it carries none):
//
//   struct OnHit {
//       static constexpr std::string_view name = "OnHit";
//       using Arg = float;
//   };
//
// A component handles it with a member function taking that argument (Component::OnMessage):
//   OnMessage<OnHit>(&Ship::OnHit);         // void Ship::OnHit(float damage)
// and anyone sends it to an object (GameObject::SendMessage):
//   target.SendMessage<OnHit>(2.f);
// Only a declared message can be sent or handled, only with an argument of exactly its Arg type,
// and only by a handler that takes that type: a misspelt message or a wrong argument does not
// compile. The type is the message; its name is what logs and documents call it.

#include <concepts>
#include <string_view>
#include <type_traits>

namespace engine {

template <typename M>
concept Message = requires {
    { M::name } -> std::convertible_to<std::string_view>;
    typename M::Arg;
};

// What a handler of M may take: M::Arg by value or by const reference.
template <typename P, typename M>
concept MessageParam = Message<M> && !std::is_void_v<typename M::Arg> &&
                       (std::same_as<P, typename M::Arg> || std::same_as<P, const typename M::Arg&>);

// What a send of M takes: exactly an M::Arg, with no conversion.
template <typename A, typename M>
concept MessageArg = Message<M> && std::same_as<typename M::Arg, std::remove_cvref_t<A>>;

// Tells messages apart at run time: one address per message type, the same in every file.
using MessageKey = const void*;

namespace detail {
template <Message M>
inline constexpr char kMessageTag = 0;
}  // namespace detail

template <Message M>
constexpr MessageKey KeyOf() {
    return &detail::kMessageTag<M>;
}

}  // namespace engine
