// Writes assets/monster_kinds.json: our 60 monster kinds with their names, and the element and
// star tables that Database's authoring operation rolls with a fixed seed. Run it again only to
// re-author the kinds on purpose; the game reads the file it wrote, never this tool. The file comes
// out in the scene form (scene_form.h), like every data file under assets/.
//
//   make-monster-kinds [OUTPUT]     (standard output when OUTPUT is left out)
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preference_store.h"
#include "profile/database.h"
#include "profile/database_authoring.h"
#include "scene_form.h"

namespace {

// The seed the kind tables were authored with; the tests check the file against it.
constexpr std::uint64_t kAuthoringSeed = 2026;

// Names by kind id. Elements go Fire, Water, Nature, Electric, Ground in turn, and each name fits its
// element. Kinds 24, 25, 28, 29, 34, 35, 43, 44, 45 and 46 carry long names, which the panels show in
// a smaller font.
constexpr std::array<const char*, game::Database::kKindCount> kNames{
    "Emberpup",            // 0 Fire
    "Splashkin",           // 1 Water
    "Sproutle",            // 2 Nature
    "Zappit",              // 3 Electric
    "Pebblot",             // 4 Ground
    "Cindermew",           // 5 Fire
    "Ripplefin",           // 6 Water
    "Mossbun",             // 7 Nature
    "Voltkit",             // 8 Electric
    "Dustoad",             // 9 Ground
    "Flarehog",            // 10 Fire
    "Bubbloon",            // 11 Water
    "Fernix",              // 12 Nature
    "Sparkwing",           // 13 Electric
    "Burrowl",             // 14 Ground
    "Scorchick",           // 15 Fire
    "Tideling",            // 16 Water
    "Thornsy",             // 17 Nature
    "Joltail",             // 18 Electric
    "Clayphant",           // 19 Ground
    "Blazecat",            // 20 Fire
    "Drizzlit",            // 21 Water
    "Leaflynx",            // 22 Nature
    "Buzzly",              // 23 Electric
    "Grumblestone Mole",   // 24 Ground
    "Cinderwhisker Fox",   // 25 Fire
    "Kelpup",              // 26 Water
    "Bramblet",            // 27 Nature
    "Thundertail Ferret",  // 28 Electric
    "Boulderback Tortle",  // 29 Ground
    "Pyrowl",              // 30 Fire
    "Coralisk",            // 31 Water
    "Petalpaw",            // 32 Nature
    "Staticub",            // 33 Electric
    "Quakehorn Rhino",     // 34 Ground
    "Magmamane Lion",      // 35 Fire
    "Frostfin",            // 36 Water
    "Acornix",             // 37 Nature
    "Voltop",              // 38 Electric
    "Rubbleroo",           // 39 Ground
    "Smoldra",             // 40 Fire
    "Puddlet",             // 41 Water
    "Vinewick",            // 42 Nature
    "Stormcrest Falcon",   // 43 Electric
    "Dunestrider Camel",   // 44 Ground
    "Emberwing Phoenix",   // 45 Fire
    "Tidecaller Serpent",  // 46 Water
    "Shroomlet",           // 47 Nature
    "Flickit",             // 48 Electric
    "Gravelgrub",          // 49 Ground
    "Kindlet",             // 50 Fire
    "Mistmaw",             // 51 Water
    "Bloomby",             // 52 Nature
    "Amperoo",             // 53 Electric
    "Cragnaw",             // 54 Ground
    "Ashwhisp",            // 55 Fire
    "Wavelop",             // 56 Water
    "Twiggle",             // 57 Nature
    "Zingbat",             // 58 Electric
    "Terrapod",            // 59 Ground
};

}  // namespace

int main(int argc, char** argv) {
    engine::Engine::Config config;
    config.seed = kAuthoringSeed;
    engine::Engine e(config);
    e.SetPreferenceStore(engine::PreferenceStore::InMemory());

    // The object stays inactive so that the Database's creation step never runs and draws nothing
    // before the authoring does.
    engine::GameObject& holder = e.CreateObject("Database");
    holder.SetActive(false);
    auto& database = holder.AddComponent<game::Database>();
    game::DatabaseAuthoring::CreateDatabase(database);

    std::string text = "{\n  \"authoringSeed\": " + std::to_string(kAuthoringSeed) + ",\n  \"kinds\": [\n";
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        engine::Json kind = engine::Json::MakeObject();
        kind.Set("id", static_cast<int>(i));
        kind.Set("name", kNames[i]);
        kind.Set("element", database.listTypeElement[i]);
        kind.Set("hpStar", database.listHpStar[i]);
        kind.Set("atkStar", database.listAtkStar[i]);
        kind.Set("ctrStar", database.listCtrStar[i]);
        kind.Set("spdStar", database.listSpdStar[i]);
        text += "    " + kind.Dump() + (i + 1 < kNames.size() ? ",\n" : "\n");
    }
    text += "  ]\n}\n";
    // Written in the form every data file under assets/ keeps, so the form check passes on it.
    text = *sceneform::FormatSceneText(text);

    if (argc < 2) {
        std::cout << text;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
