// What the play screen's short notices say, each a title and a message.
#pragma once

#include <string>

namespace game {

struct NoticeWords {
    std::string title;
    std::string content;
};

// A caught kind, by the monster's name.
NoticeWords CatchNotice(const std::string& nameAnimal);
// The whole field team is down and the player goes back to the checkpoint.
NoticeWords TeamFaintedNotice();
// A team member rose to level index `level` (shown as level + 1).
NoticeWords LevelUpNotice(const std::string& nameAnimal, int level);
// A team member reached its next stage.
NoticeWords EvolveNotice(const std::string& nameAnimal);

// Shows one of them as the playing scene's notice.
void ShowNotice(const NoticeWords& words);

}  // namespace game
