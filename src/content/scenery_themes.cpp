// The six islands' scatter tables and colours.
#include "content/scenery_themes.h"

#include <array>

#include "content/island.h"
#include "content/model_parts.h"

namespace game {

namespace {

// Starts from shared defaults, lets the switch fill in one area's lists and colours, then adds
// what every island gets. Area 0 has no case of its own: it takes the default branch, and so would
// any number outside 1 to 5.
SceneryTheme Theme(int idArea) {
    const IslandPalette p = IslandPaletteOf(idArea);
    SceneryTheme t;
    // Set before the switch, so a case names a count only where it differs: the desert and the
    // volcanic island lower both, the snow only the cover, and the rest keep 230 and 320.
    t.largeTries = 230;
    t.coverTries = 320;
    switch (idArea) {
        case 1:  // autumn forest: red and orange woods, log houses, mushrooms
            // The nine values are given by position, so each case must list them in the order
            // PropColours declares its members. The first four are leaf, dark leaf, trunk and
            // rock, taken here from the island's palette; the other five are the theme's own.
            t.colours = {p.leaf,
                         p.leafDark,
                         p.trunk,
                         p.rock,
                         Rgb(150, 104, 70),
                         Rgb(120, 60, 44),
                         Rgb(236, 190, 64),
                         Rgb(255, 206, 120),
                         Rgb(245, 245, 250)};
            // A weight counts only against the sum of its list. Here that sum is 10.35, so an
            // autumn tree has 5 / 10.35, about 48 in 100, and a hut 0.25 / 10.35, about 2.
            t.large = {{PropKind::AutumnTree, 5}, {PropKind::PineTree, 1.5f}, {PropKind::Rock, 1.5f},
                       {PropKind::Log, 0.8f},     {PropKind::Bush, 1},        {PropKind::Hut, 0.25f},
                       {PropKind::Lantern, 0.3f}};
            t.cover = {{PropKind::Mushroom, 1.2f}, {PropKind::GrassTuft, 2}, {PropKind::Flowers, 0.5f}};
            t.landmarks = {PropKind::Lodge};
            t.welcome = {PropKind::Mushroom, PropKind::Log};
            break;
        case 2:  // desert: cacti, palms at the water holes, sandstone and an old needle of stone
            // Both leaf colours are the theme's own greens here, not the palette's; only trunk and
            // rock still follow the island's palette.
            t.colours = {Rgb(96, 156, 70),   Rgb(70, 130, 70),  p.trunk,           p.rock,
                         Rgb(222, 188, 140), Rgb(176, 120, 80), Rgb(236, 86, 120), Rgb(250, 214, 110),
                         Rgb(250, 246, 236)};
            t.large = {{PropKind::Cactus, 4},
                       {PropKind::PalmTree, 2},
                       {PropKind::Rock, 2.5f},
                       {PropKind::DeadTree, 1},
                       {PropKind::Hut, 0.3f}};
            t.largeTries = 200;
            t.cover = {{PropKind::GrassTuft, 1.5f}, {PropKind::Flowers, 0.4f}};
            t.coverTries = 180;
            t.landmarks = {PropKind::Obelisk};
            t.welcome = {PropKind::Cactus, PropKind::Rock};
            break;
        case 3:  // snow: snowy pines, snowmen, ice crystals and an igloo
            t.colours = {p.leaf,           p.leafDark,         p.trunk,
                         p.rock,           Rgb(170, 120, 90),  Rgb(90, 100, 130),
                         Rgb(210, 60, 60), Rgb(150, 220, 250), Rgb(248, 250, 255)};
            t.large = {{PropKind::SnowyPine, 6},   {PropKind::Rock, 1.5f},    {PropKind::Snowman, 0.6f},
                       {PropKind::DeadTree, 0.6f}, {PropKind::Crystal, 0.5f}, {PropKind::Hut, 0.2f},
                       {PropKind::Lantern, 0.3f}};
            // With a single entry the weight has nothing to be measured against, so 0.6 does not
            // make the grass sparse; the lower number of tries below does that.
            t.cover = {{PropKind::GrassTuft, 0.6f}};
            t.coverTries = 120;
            t.landmarks = {PropKind::Igloo};
            t.welcome = {PropKind::Snowman, PropKind::Crystal};
            break;
        case 4:  // volcanic: charred trees, black rock, lava vents and the volcano
            t.colours = {Rgb(110, 120, 70), Rgb(84, 96, 60), p.trunk,           p.rock,
                         Rgb(90, 80, 76),   Rgb(60, 50, 48), Rgb(255, 120, 40), Rgb(255, 110, 30),
                         Rgb(220, 214, 210)};
            t.large = {{PropKind::CharredTree, 3},
                       {PropKind::Rock, 3},
                       {PropKind::LavaVent, 1.2f},
                       {PropKind::Crystal, 0.5f},
                       {PropKind::DeadTree, 0.8f}};
            t.largeTries = 210;
            t.cover = {{PropKind::GrassTuft, 0.8f}};
            t.coverTries = 120;
            t.landmarks = {PropKind::Volcano};
            t.welcome = {PropKind::LavaVent, PropKind::Rock};
            break;
        case 5:  // twilight: glowing trees, crystals and lanterns under a violet sky
            t.colours = {p.leaf,
                         p.leafDark,
                         p.trunk,
                         p.rock,
                         Rgb(120, 110, 160),
                         Rgb(70, 60, 110),
                         Rgb(250, 140, 220),
                         Rgb(120, 240, 250),
                         Rgb(236, 236, 250)};
            t.large = {{PropKind::GlowTree, 4}, {PropKind::Crystal, 2},    {PropKind::Rock, 1.5f},
                       {PropKind::PineTree, 1}, {PropKind::Lantern, 0.8f}, {PropKind::Bush, 0.8f}};
            t.cover = {{PropKind::Flowers, 1.2f}, {PropKind::GrassTuft, 1.5f}, {PropKind::Mushroom, 0.6f}};
            t.landmarks = {PropKind::GreatCrystal};
            t.welcome = {PropKind::Crystal, PropKind::Flowers};
            break;
        default:  // meadow: round trees, flowers, huts with fences and a windmill
            t.colours = {p.leaf,
                         p.leafDark,
                         p.trunk,
                         p.rock,
                         Rgb(240, 228, 200),
                         Rgb(200, 84, 64),
                         Rgb(250, 220, 70),
                         Rgb(255, 250, 250),
                         Rgb(250, 250, 255)};
            t.large = {{PropKind::RoundTree, 5}, {PropKind::PineTree, 1.2f}, {PropKind::Rock, 1.5f},
                       {PropKind::Bush, 1.5f},   {PropKind::Hut, 0.35f},     {PropKind::Fence, 0.6f},
                       {PropKind::Lantern, 0.2f}};
            t.cover = {{PropKind::Flowers, 1.5f}, {PropKind::GrassTuft, 2}};
            t.landmarks = {PropKind::Windmill};
            t.welcome = {PropKind::Bush, PropKind::Flowers};
            break;
    }
    // Pushed after the switch, so that the island's own landmark stays at index 0 and the
    // lighthouse comes last.
    t.landmarks.push_back(PropKind::Lighthouse);
    // Put in front of the theme's two, so the autumn forest ends up with lantern, lantern,
    // mushroom, log.
    t.welcome.insert(t.welcome.begin(), {PropKind::Lantern, PropKind::Lantern});
    return t;
}

}  // namespace

const SceneryTheme& SceneryThemeOf(int idArea) {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays good. Each theme must stand at the index of its area, and the 6 here must match the
    // bound below.
    static const std::array<SceneryTheme, 6> themes = {Theme(0), Theme(1), Theme(2),
                                                       Theme(3), Theme(4), Theme(5)};
    // The range is tested before the cast, as a negative number cast to an unsigned size would
    // become a huge index. Areas -1 and 6 both give the meadow.
    return themes[static_cast<std::size_t>(idArea >= 0 && idArea < 6 ? idArea : 0)];
}

}  // namespace game
