// The trainers' painted portraits on the trainer panel: one for each of the 24 trainers, a real
// picture each, and no two trainers alike, so that the panel shows whom the player has met.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "content/trainer_portraits.h"
#include "platform/render/sprites.h"
#include "support/headless_game.h"

namespace {

using testing_support::HeadlessGame;
using testing_support::TempDir;

TEST(TrainerPortraits, EveryTrainerHasARealPortraitUnlikeEveryOthers) {
    TempDir dir;
    HeadlessGame game(dir.path());
    const engine::Sprites& sprites = engine::Sprites::Of(game.engine());
    std::set<std::string> seen;
    for (int idNPC = 0; idNPC < game::kTrainerCount; ++idNPC) {
        const engine::SpritePicture* p = sprites.Find(game::TrainerPortraitName(idNPC));
        ASSERT_NE(p, nullptr) << idNPC;
        EXPECT_GE(p->width, 96) << idNPC;
        EXPECT_EQ(p->width, p->height) << idNPC;
        // Coarse colours of the opaque pixels: a face, its hair, a shirt and a backdrop at least.
        std::set<int> colours;
        for (std::size_t i = 0; i + 3 < p->rgba.size(); i += 4) {
            if (p->rgba[i + 3] < 128) continue;
            colours.insert((p->rgba[i] / 32) << 6 | (p->rgba[i + 1] / 32) << 3 | (p->rgba[i + 2] / 32));
        }
        EXPECT_GE(colours.size(), 4u) << idNPC;
        seen.insert(std::string(p->rgba.begin(), p->rgba.end()));
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(game::kTrainerCount)) << "no two portraits alike";
}

}  // namespace
