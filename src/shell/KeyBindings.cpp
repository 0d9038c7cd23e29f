/*
 * Turns the key names saved in the settings file into the map the input uses. Bind and
 * RestoreDefaultBindings write the file first, then ApplyKeyBindings rebuilds the whole map from
 * it. The conflict check and the map both read through BoundKey, so they agree on the fallback for
 * an unusable name.
 */
#include "shell/KeyBindings.h"

#include "engine/core/UpperCase.h"
#include "engine/core/World.h"
#include "engine/input/KeyNames.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

namespace game {

std::string KeyLabel(engine::World& w, engine::Key k) {
    const std::string name(engine::KeyName(k));
    const Translations& tr = Translations::Of(w);
    const std::string key = "key." + name;
    return tr.Has(key) ? tr.Get(key) : engine::UpperCase(name);
}

engine::Key BoundKey(const engine::SettingsFile& file, const KeyAction& action) {
    const auto k = engine::KeyFromName(file.GetString(action.setting));
    return k && !engine::IsPadKey(*k) ? *k : action.key;
}

bool Bind(engine::World& w, const KeyAction& action, engine::Key k, std::string& refusal) {
    engine::SettingsFile& file = SettingsOf(w);
    if (k == engine::Key::Enter || engine::IsPadKey(k) || k >= engine::Key::Count) {
        refusal = Tr(w, k == engine::Key::Enter ? "controls.enterConfirms" : "controls.pickKeyboard");
        return false;
    }
    // The action itself is skipped, so it can take back its own or second key. Binding keyLeft to
    // D is refused, as D is the second key of keyRight. A second of Key::Count never matches,
    // because such a k was turned away above.
    for (const KeyAction& other : bindings::All) {
        if (&other == &action || other.setting == action.setting) continue;
        if (k == other.key || k == other.second || k == BoundKey(file, other)) {
            refusal = TrFormat(w, "controls.taken", {KeyLabel(w, k), Tr(w, other.label)});
            return false;
        }
    }
    refusal.clear();
    file.SetString(action.setting, engine::KeyName(k));
    ApplyKeyBindings(w);
    return true;
}

void RestoreDefaultBindings(engine::World& w) {
    engine::SettingsFile& file = SettingsOf(w);
    {
        const engine::KeyValueWriteGroup once(file);
        for (const KeyAction& a : bindings::All)
            if (file.HasKey(a.setting)) file.SetString(a.setting, engine::KeyName(a.key));
    }
    ApplyKeyBindings(w);
}

std::array<engine::Key, engine::kKeyCount + 1> KeyMapOf(const engine::SettingsFile& file) {
    auto map = engine::Input::IdentityKeyMap();
    for (const KeyAction& a : bindings::All) {
        const engine::Key bound = BoundKey(file, a);
        // With keyLeft = J, the entry for J becomes Left while Left keeps its identity entry, so
        // both keys work.
        if (bound != a.key) map[static_cast<size_t>(bound)] = a.key;
    }
    return map;
}

void ApplyKeyBindings(engine::World& w) {
    engine::Input::Install(w).SetKeyMap(KeyMapOf(SettingsOf(w)));
}

}  // namespace game
