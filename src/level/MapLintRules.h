#pragma once
// What the map linter checks a map file against: the templates the scene
// offers and the named paths that exist.

#include <cstdint>
#include <set>
#include <string>

namespace game {

struct MapLintRules {
    // Chicken templates of grid and path waves: cell kinds 0..chickenTemplates-1
    // (Enemy1..Enemy10 = 0..9, SpaceEnemy 10, SuperEnemy 11, BarrierChicken 12).
    int32_t chickenTemplates = 13;
    // Meteor templates of meteor waves: cell kinds 0..meteorTemplates-1.
    int32_t meteorTemplates = 3;
    // Boss templates: boss numbers 0..bossTemplates-1.
    int32_t bossTemplates = 6;
    // While false, a boss number beyond the templates is only a warning.
    bool bossTemplatesKnown = false;
    // Names of the waypoint paths that path waves may name.
    std::set<std::string> pathNames;
    // Of those, the paths whose end (the start, for a closed path) lies outside
    // the hittable field: chickens that fly them once stay out of reach there.
    std::set<std::string> pathsEndingOffField;
    // "type=" values with an entry pattern of their own; 3 and above all mean
    // MoveDontSort, so anything but these draws a warning.
    std::set<int32_t> knownTypeSorts{0, 1, 2, 3};
};

}  // namespace game
