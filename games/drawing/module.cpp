#include "games/drawing/module.h"

#include "engine/base/reflection.h"
#include "games/drawing/camera.h"
#include "games/drawing/data.h"
#include "games/drawing/scenes.h"
#include "games/drawing/ui.h"

namespace Zelk::Quorvane::Games::DudovovADU {

void RegisterTypes() {
    Types::Register<PersInfo, LetterInfo, VuruzCam2, GameController, ChooseSceneController, DrawSceneController,
                    LettersGameController, DrawingButton, CommonButton, DrawButton, GameButton, ButtonsFor_ABC_123,
                    DUIButtonColor, DUIButtonRainbow, DUIButtonEraser, DUIButtonArrow, DUIButtonCheat, DUIManager, EdgeAnchor,
                    DrawableHintAnimatorChanger>();
    RegisterCameraAndVoiceCommands();
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
