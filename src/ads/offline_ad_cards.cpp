#include "ads/offline_ad_cards.h"

#include "content/asset_files.h"
#include "content/monster_kinds.h"

namespace game {

std::optional<engine::OfflineAdOptions> LoadOfflineAdOptions(std::string* error) {
    const auto file = ReadJsonAsset("ads/offline_ad_cards.json", error);
    if (!file) return std::nullopt;
    const auto kinds = LoadMonsterKinds(MonsterKindsAssetPath(), error);
    if (!kinds) return std::nullopt;

    engine::OfflineAdOptions options;
    const engine::Json& load = file->Get("loadSeconds");
    const engine::Json& countdown = file->Get("countdownSeconds");
    const engine::Json& cards = file->Get("cards");
    if (!load.IsNumber() || !countdown.IsNumber() || load.AsDouble() < 0 || countdown.AsDouble() < 0 ||
        !cards.IsArray()) {
        *error = "ads/offline_ad_cards.json needs loadSeconds and countdownSeconds (0 or more) and cards";
        return std::nullopt;
    }
    options.loadSeconds = load.AsDouble();
    options.countdownSeconds = countdown.AsDouble();
    for (std::size_t i = 0; i < cards.Size(); ++i) {
        const engine::Json& card = cards[i];
        const std::string where = "ads/offline_ad_cards.json: card " + std::to_string(i);
        if (!card.Get("title").IsString() || !card.Get("text").IsString()) {
            *error = where + " needs a title and a text";
            return std::nullopt;
        }
        engine::OfflineAdCardContent content{card.Get("title").AsString(), card.Get("text").AsString(), ""};
        if (card.Has("kind")) {
            const engine::Json& kind = card.Get("kind");
            if (!kind.IsInt() || kind.AsInt() < 0 ||
                static_cast<std::size_t>(kind.AsInt()) >= kinds->names.size()) {
                *error = where + ": kind is not a monster kind";
                return std::nullopt;
            }
            // The portraits the game paints for every kind (content/monster_templates.cpp).
            content.picture = "Avatar" + std::to_string(kind.AsInt());
        }
        options.cards.push_back(std::move(content));
    }
    return options;
}

}  // namespace game
