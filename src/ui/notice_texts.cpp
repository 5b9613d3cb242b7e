/*
 * Puts together the wording of the play screen's notices and passes a finished pair on to be
 * shown.
 */
#include "ui/notice_texts.h"

#include "ui/notice_toast.h"

namespace game {

NoticeWords CatchNotice(const std::string& nameAnimal) {
    return {"NEW MONSTER!", nameAnimal + " joined your collection"};
}

NoticeWords TeamFaintedNotice() {
    return {"TEAM FAINTED", "Your team fainted \u2014 back to the checkpoint"};
}

NoticeWords LevelUpNotice(const std::string& nameAnimal, int level) {
    return {"LEVEL UP!", nameAnimal + " reached level " + std::to_string(level + 1)};
}

NoticeWords EvolveNotice(const std::string& nameAnimal) {
    return {"EVOLUTION!", nameAnimal + " evolved!"};
}

// Calls the overload taking two strings, declared in notice_toast.h, so this does not call itself.
void ShowNotice(const NoticeWords& words) {
    ShowNotice(words.title, words.content);
}

}  // namespace game
