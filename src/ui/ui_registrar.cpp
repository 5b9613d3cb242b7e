/*
 * Makes the interface's behaviours known to the engine in one call. Each class is first registered
 * as a component type, and the classes with operations then bind them by name, so that scenes and
 * the runner can call them.
 */
#include "ui/ui_registrar.h"

#include "platform/component_types.h"
#include "ui/face_camera.h"
#include "ui/frame_animal.h"
#include "ui/id_animal_ui.h"
#include "ui/notice_toast.h"
#include "ui/notification_text.h"
#include "ui/popup_catch_animal.h"
#include "ui/popup_character.h"
#include "ui/popup_pet.h"
#include "ui/popup_ui.h"
#include "ui/rotate_ui.h"
#include "ui/save_warning.h"
#include "ui/setting.h"
#include "ui/show_fps.h"
#include "ui/team_hint.h"
// The desktop's keys, gamepad and window.
#include "ui/top_panel_control.h"
#include "ui/window_preference.h"
// What hides what on the screen: world labels kept out of the HUD and apart, the catch offer marker.
#include "ui/animal_panel_spread.h"
#include "ui/catch_offer_marker.h"
#include "ui/world_label_clearance.h"

namespace game {

// A new behaviour needs its header above and a Register line here; it needs a BindOperations line
// only if it has operations to be called by name.
void RegisterUi(engine::ComponentTypes& types, engine::Operations& ops) {
    types.Register<PopupUI>();
    types.Register<NotificationText>();
    types.Register<Setting>();
    types.Register<ShowFPS>();
    types.Register<RotateUI>();
    types.Register<FaceCamera>();
    types.Register<IDAnimalUI>();
    types.Register<FrameAnimal>();
    types.Register<PopupCatchAnimal>();
    types.Register<PopupPet>();
    types.Register<TeamHint>();
    types.Register<PopupCharacter>();
    types.Register<SaveWarning>();
    types.Register<NoticeToast>();
    // The desktop's keys, gamepad and window.
    types.Register<TopPanelControl>();
    types.Register<WindowPreference>();
    types.Register<WorldLabelClearance>();
    types.Register<AnimalPanelSpread>();
    types.Register<CatchOfferMarker>();

    // Only these classes bind operations here. Setting, for one, binds names such as
    // "Setting.OnClickQuality" with the range of its argument, while TeamHint is driven by its
    // Update alone.
    PopupUI::BindOperations(ops);
    NotificationText::BindOperations(ops);
    Setting::BindOperations(ops);
    PopupCatchAnimal::BindOperations(ops);
    PopupPet::BindOperations(ops);
    PopupCharacter::BindOperations(ops);
    NoticeToast::BindOperations(ops);
}

}  // namespace game
