#pragma once
// The game's shared enumerations, with the integer values the data files and
// the saved keys rely on, and name lookups for them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace game {

enum class EventID : int32_t { None = 0, Coin = 1, Sound = 2, Music = 3, Bullet = 4, Disable = 5 };

enum class Scene : int32_t { HOME = 0, SELECTLEVEL = 1, GAMEPLAY = 2, SHOP = 3 };

enum class StateGame : int32_t { LOADING = 0, PLAY = 1, PAUSE = 2, NEXTLEVEL = 3, GAMEOVER = 4 };

enum class TypeBullet : int32_t { Bullet1 = 0, Bullet2 = 1, Bullet3 = 2, BulletAll = 3, Power = 4, None = 5 };

// Cell kinds in map files; a kind indexes the loader's templates.
enum class TypeEnemy : int32_t {
    Enemy1 = 0,
    Enemy2 = 1,
    Enemy3 = 2,
    Enemy4 = 3,
    Enemy5 = 4,
    Enemy6 = 5,
    Enemy7 = 6,
    Enemy8 = 7,
    Enemy9 = 8,
    Enemy10 = 9,
    SpaceEnemy = 10,
    SuperEnemy = 11,
    BarrierChicken = 12,
    Meteor1 = 13,
    Meteor2 = 14,
    Meteor3 = 15,
};

// Kind carried by a chicken object.
enum class TypeChicken : int32_t {
    Chicken1 = 0,
    Chicken2 = 1,
    Chicken3 = 2,
    Chicken4 = 3,
    Chicken5 = 4,
    Chicken6 = 5,
    Chicken7 = 6,
    Chicken8 = 7,
    SpaceChicken = 8,
    SuperChicken = 9,
    Chicken9 = 10,
    Chicken10 = 11,
    BarrierChicken = 12,
};

// Cell kinds and chickens count differently (the map files' numbers stay as they are): this table
// is the one mapping between them. Mind the names: Enemy7 is the space chicken's cell, Enemy10
// holds Chicken9, SpaceEnemy Chicken10 and SuperEnemy the super chicken. The meteor kinds have no
// chicken (meteor waves number their meteors 0-2 on their own).
//
//   cell kind (TypeEnemy)   chicken (TypeChicken)
//    0-5  Enemy1-Enemy6      0-5  Chicken1-Chicken6
//    6    Enemy7             8    SpaceChicken
//    7    Enemy8             6    Chicken7
//    8    Enemy9             7    Chicken8
//    9    Enemy10           10    Chicken9
//   10    SpaceEnemy        11    Chicken10
//   11    SuperEnemy         9    SuperChicken
//   12    BarrierChicken    12    BarrierChicken
//   13-15 Meteor1-Meteor3   (none)
struct ChickenCell {
    TypeEnemy cell;
    TypeChicken chicken;
};
inline constexpr ChickenCell kChickenCells[] = {
    {TypeEnemy::Enemy1, TypeChicken::Chicken1},
    {TypeEnemy::Enemy2, TypeChicken::Chicken2},
    {TypeEnemy::Enemy3, TypeChicken::Chicken3},
    {TypeEnemy::Enemy4, TypeChicken::Chicken4},
    {TypeEnemy::Enemy5, TypeChicken::Chicken5},
    {TypeEnemy::Enemy6, TypeChicken::Chicken6},
    {TypeEnemy::Enemy7, TypeChicken::SpaceChicken},
    {TypeEnemy::Enemy8, TypeChicken::Chicken7},
    {TypeEnemy::Enemy9, TypeChicken::Chicken8},
    {TypeEnemy::Enemy10, TypeChicken::Chicken9},
    {TypeEnemy::SpaceEnemy, TypeChicken::Chicken10},
    {TypeEnemy::SuperEnemy, TypeChicken::SuperChicken},
    {TypeEnemy::BarrierChicken, TypeChicken::BarrierChicken},
};

// The chicken of a cell kind; none for the meteor kinds and for values outside TypeEnemy.
constexpr std::optional<TypeChicken> ChickenOf(TypeEnemy cell) {
    for (const ChickenCell& c : kChickenCells)
        if (c.cell == cell) return c.chicken;
    return std::nullopt;
}

// The cell kind that places a chicken; none for values outside TypeChicken.
constexpr std::optional<TypeEnemy> EnemyOf(TypeChicken chicken) {
    for (const ChickenCell& c : kChickenCells)
        if (c.chicken == chicken) return c.cell;
    return std::nullopt;
}

enum class TypeItem : int32_t {
    Egg = 0,
    Drumstick = 1,
    Shit = 2,
    BonusBullet = 3,
    Gold = 4,
    Silver = 5,
    Roast1 = 6,
    Roast2 = 7,
    BulletSpace = 8,
    BulletChicken9 = 9,
    Burger = 10,
};

// Food and coins: the kinds that are thrown, land and roll, and that the player may still
// catch when a boss's death clears the field.
constexpr bool IsFoodOrCoin(TypeItem t) {
    return t == TypeItem::Drumstick || t == TypeItem::Gold || t == TypeItem::Silver ||
           t == TypeItem::Roast1 || t == TypeItem::Roast2;
}

// Pre-bought bonuses; the enumerator names are their saved keys.
enum class TypeBonus : int32_t {
    Bullet1 = 0,
    Bullet2 = 1,
    Bullet3 = 2,
    BulletAll = 3,
    Upgrade = 4,
    Rocket = 5
};

enum class TypeBoss : int32_t { Boss1 = 0, Boss2 = 1, Boss3 = 2, Boss4 = 3 };

// Enumerator name of a value, or "" for a value outside the enumeration.
std::string_view Name(EventID v);
std::string_view Name(Scene v);
std::string_view Name(StateGame v);
std::string_view Name(TypeBullet v);
std::string_view Name(TypeEnemy v);
std::string_view Name(TypeChicken v);
std::string_view Name(TypeItem v);
std::string_view Name(TypeBonus v);
std::string_view Name(TypeBoss v);

// Value of an enumerator name (exact, case-sensitive).
template <typename E>
std::optional<E> FromName(std::string_view name);

}  // namespace game
