/*
 * Derives the colours and ticks afresh from the game manager in each LateUpdate, so no copy of the
 * settings is kept here.
 */
#include "game/SettingsPanelView.h"

#include "game/GameManager.h"
#include "platform/ui/Image.h"

namespace game {

void SettingsPanelView::LateUpdate() {
    const GameManager* gm = gameManager.get();
    if (!gm) return;
    int view = static_cast<int>(gm->race.cameraView);
    // The view's enum value is the array index; a value outside 0..3 would light none.
    for (int v = 0; v < 4; ++v) {
        if (platform::Image* choice = viewChoices[static_cast<size_t>(v)].get()) choice->color = v == view ? chosen : notChosen;
        if (platform::Image* tick = viewTicks[static_cast<size_t>(v)].get()) tick->SetEnabled(v == view);
    }
    if (optionsControl) optionsControl->color = gm->IsSettingsMenuShown() ? optionsOpen : optionsClosed;
}

}  // namespace game
