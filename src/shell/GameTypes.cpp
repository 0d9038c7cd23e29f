/*
 * Turns enumeration values into their names and back through one table per enumeration, in which
 * an entry's index equals the enumerator's integer value. Name indexes the table and FromName
 * searches the same one, so both directions agree. The tables are constants over string literals,
 * so a returned view stays valid for the whole run. Adding or renumbering an enumerator in the
 * header means changing the same position in its table here.
 */
#include "shell/GameTypes.h"

#include <array>

namespace game {
namespace {

// The bound comes from the table's own length N, so it needs no separate count. With four bosses,
// value 3 gives "Boss4" and value 4 gives an empty view.
template <typename E, size_t N>
std::string_view Lookup(const std::array<std::string_view, N>& names, E v) {
    // Signed on purpose: a negative value cast into the enumeration is caught by the i >= 0 test
    // before the conversion to size_t would make it huge.
    const auto i = static_cast<int32_t>(v);
    return (i >= 0 && static_cast<size_t>(i) < N) ? names[static_cast<size_t>(i)] : std::string_view{};
}

// E appears in no parameter, so the caller has to name it, while N is deduced from the table. The
// scan is linear over at most 16 names.
template <typename E, size_t N>
std::optional<E> Reverse(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        // The position found is the value itself: "GAMEPLAY" sits at index 2, which is
        // Scene::GAMEPLAY.
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

// Keep the array length equal to the number of names. Too many names do not compile, but too few
// leave empty views at the end, and FromName("") would then match one of them.
constexpr std::array<std::string_view, 6> kEventID{"None", "Coin", "Sound", "Music", "Bullet", "Disable"};
constexpr std::array<std::string_view, 4> kScene{"HOME", "SELECTLEVEL", "GAMEPLAY", "SHOP"};
constexpr std::array<std::string_view, 5> kStateGame{"LOADING", "PLAY", "PAUSE", "NEXTLEVEL", "GAMEOVER"};
constexpr std::array<std::string_view, 6> kTypeBullet{"Bullet1",   "Bullet2", "Bullet3",
                                                      "BulletAll", "Power",   "None"};
constexpr std::array<std::string_view, 16> kTypeEnemy{
    "Enemy1", "Enemy2",  "Enemy3",     "Enemy4",     "Enemy5",         "Enemy6",  "Enemy7",  "Enemy8",
    "Enemy9", "Enemy10", "SpaceEnemy", "SuperEnemy", "BarrierChicken", "Meteor1", "Meteor2", "Meteor3"};
// This order is not that of kTypeEnemy: index 8 is "SpaceChicken" here and "Enemy9" there, and
// "Chicken9" comes at 10. A value of one enumeration must not be cast to the other.
constexpr std::array<std::string_view, 13> kTypeChicken{
    "Chicken1", "Chicken2",     "Chicken3",     "Chicken4", "Chicken5",  "Chicken6",      "Chicken7",
    "Chicken8", "SpaceChicken", "SuperChicken", "Chicken9", "Chicken10", "BarrierChicken"};
constexpr std::array<std::string_view, 11> kTypeItem{"Egg",         "Drumstick",      "Shit",   "BonusBullet",
                                                     "Gold",        "Silver",         "Roast1", "Roast2",
                                                     "BulletSpace", "BulletChicken9", "Burger"};
// Shares its first four names with kTypeBullet but differs at index 4, "Upgrade" against "Power".
constexpr std::array<std::string_view, 6> kTypeBonus{"Bullet1",   "Bullet2", "Bullet3",
                                                     "BulletAll", "Upgrade", "Rocket"};
constexpr std::array<std::string_view, 4> kTypeBoss{"Boss1", "Boss2", "Boss3", "Boss4"};

}  // namespace

std::string_view Name(EventID v) {
    return Lookup(kEventID, v);
}
std::string_view Name(Scene v) {
    return Lookup(kScene, v);
}
std::string_view Name(StateGame v) {
    return Lookup(kStateGame, v);
}
std::string_view Name(TypeBullet v) {
    return Lookup(kTypeBullet, v);
}
std::string_view Name(TypeEnemy v) {
    return Lookup(kTypeEnemy, v);
}
std::string_view Name(TypeChicken v) {
    return Lookup(kTypeChicken, v);
}
std::string_view Name(TypeItem v) {
    return Lookup(kTypeItem, v);
}
std::string_view Name(TypeBonus v) {
    return Lookup(kTypeBonus, v);
}
std::string_view Name(TypeBoss v) {
    return Lookup(kTypeBoss, v);
}

// The header declares FromName without a general body, so each enumeration needs a specialization
// such as this one; a call for a type without one fails at link time.
template <>
std::optional<EventID> FromName<EventID>(std::string_view n) {
    return Reverse<EventID>(kEventID, n);
}
template <>
std::optional<Scene> FromName<Scene>(std::string_view n) {
    return Reverse<Scene>(kScene, n);
}
template <>
std::optional<StateGame> FromName<StateGame>(std::string_view n) {
    return Reverse<StateGame>(kStateGame, n);
}
template <>
std::optional<TypeBullet> FromName<TypeBullet>(std::string_view n) {
    return Reverse<TypeBullet>(kTypeBullet, n);
}
template <>
std::optional<TypeEnemy> FromName<TypeEnemy>(std::string_view n) {
    return Reverse<TypeEnemy>(kTypeEnemy, n);
}
template <>
std::optional<TypeChicken> FromName<TypeChicken>(std::string_view n) {
    return Reverse<TypeChicken>(kTypeChicken, n);
}
template <>
std::optional<TypeItem> FromName<TypeItem>(std::string_view n) {
    return Reverse<TypeItem>(kTypeItem, n);
}
template <>
std::optional<TypeBonus> FromName<TypeBonus>(std::string_view n) {
    return Reverse<TypeBonus>(kTypeBonus, n);
}
template <>
std::optional<TypeBoss> FromName<TypeBoss>(std::string_view n) {
    return Reverse<TypeBoss>(kTypeBoss, n);
}

}  // namespace game
