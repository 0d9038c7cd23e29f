// Choosing the language in the real settings panel: every label follows at once, the choice is
// kept in the settings file, and the next start begins in it; the system's language otherwise.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/TempDir.h"
#include "engine/services/SystemServices.h"
#include "engine/storage/SettingsFile.h"
#include "engine/ui/Text.h"
#include "scene/BootedGame.h"
#include "shell/Settings.h"
#include "shell/Translations.h"

namespace game {
namespace {

using testing_support::TempDir;

class LanguageSwitchTest : public testing::BootedGame {
  protected:
    // Includes inactive children, so labels on closed pages can be read too. A missing object or
    // label gives "(no name)" instead of a crash, and the failed comparison then names what was
    // not found.
    std::string TextOf(const char* screen, std::string_view name) const {
        engine::GameObject* o = On(screen, name);
        const auto* t = o ? o->GetComponentInChildren<engine::Text>(/*includeInactive=*/true) : nullptr;
        return t ? t->text() : "(no " + std::string(name) + ")";
    }
};

TEST_F(LanguageSwitchTest, TheLanguageButtonChangesTheOpenScreenAndIsKept) {
    TempDir dir;
    // The comment line is there to show that saving the choice keeps what the player wrote in the
    // file.
    const auto path = dir.Write("settings.ini", "# mine\n");
    // Put in place before the settings are touched, so the choice is written to the temporary
    // file.
    w.SetService(std::make_shared<engine::SettingsFile>(path));
    ASSERT_EQ(Translations::Of(w).language(), "en") << "a headless run knows no system language";

    Tap(On("HomeManager", "BtnSettings"));
    ASSERT_TRUE(On("HomeManager", "PanelSetting")->activeInHierarchy());
    EXPECT_EQ(TextOf("HomeManager", "BtnLanguage"), "English");
    EXPECT_EQ(TextOf("HomeManager", "BtnClassic"), "CLASSIC");

    Press(On("HomeManager", "BtnLanguage"));
    EXPECT_EQ(Translations::Of(w).language(), "fr");
    EXPECT_EQ(TextOf("HomeManager", "BtnLanguage"), "Français");
    EXPECT_EQ(TextOf("HomeManager", "BtnClassic"), "CLASSIQUE") << "the screen under the panel";
    // Walks down to the title by name, since the panel holds many labels and TextOf takes the one
    // it finds first.
    EXPECT_EQ(On("HomeManager", "PanelSetting")
                  ->FindChild("Dialog")
                  ->FindChild("Title")
                  ->GetComponent<engine::Text>()
                  ->text(),
              "RÉGLAGES");
    EXPECT_EQ(TextOf("HomeManager", "PanelCredits"), "CRÉDITS") << "a page not open yet";
    // A second SettingsFile on the same path reads what is on disk, so the choice must have been
    // written at once and not at exit.
    engine::SettingsFile back(path);
    EXPECT_EQ(back.GetString(kLanguageSetting), "fr");
    EXPECT_NE(testing_support::ReadAll(path).find("# mine\n"), std::string::npos);

    // The L key steps through the languages just as the button does: French to Spanish, then
    // Spanish to English.
    Key(engine::Key::L);
    EXPECT_EQ(TextOf("HomeManager", "BtnLanguage"), "Español");
    EXPECT_EQ(TextOf("HomeManager", "BtnClassic"), "CLÁSICO");
    Key(engine::Key::L);
    EXPECT_EQ(TextOf("HomeManager", "BtnClassic"), "CLASSIC") << "round to English again";
}

// Overrides the locale and leaves the other services as the base class has them.
class LocaleServices final : public engine::SystemServices {
  public:
    explicit LocaleServices(std::string l) : locale(std::move(l)) {}
    std::string preferredLocale() const override { return locale; }
    std::string locale;
};

TEST_F(LanguageSwitchTest, TheStartLanguageIsTheForcedThenTheKeptThenTheSystems) {
    // The region is dropped: es_MX selects "es".
    w.SetService<engine::SystemServices>(std::make_shared<LocaleServices>("es_MX"));
    EXPECT_EQ(StartLanguage(w), "es") << "nothing kept: the system's";
    SettingsOf(w).SetString(kLanguageSetting, "fr");
    EXPECT_EQ(StartLanguage(w), "fr") << "the player's choice over the system's";
    EXPECT_EQ(StartLanguage(w, "en"), "en") << "a replay's or the command line's over both";
    // The locale is still es_MX, so an unknown kept value falls through to "es" and not straight
    // to English.
    SettingsOf(w).SetString(kLanguageSetting, "klingon");
    EXPECT_EQ(StartLanguage(w), "es") << "a wrong value is passed over";
    // The kept value is still "klingon", so both sources fail here and English is what remains.
    w.SetService<engine::SystemServices>(std::make_shared<LocaleServices>("de_DE"));
    EXPECT_EQ(StartLanguage(w), "en") << "a system language the game lacks: English";
}

}  // namespace
}  // namespace game
