#include "ads/ads_registrar.h"

#include "ads/ad_manager.h"
#include "ads/check_button_ad.h"
#include "platform/component_types.h"

namespace game {

void RegisterAds(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<AdManager>();
    types.Register<CheckButtonAd>();
    AdManager::BindOperations(ops);
}

}  // namespace game
