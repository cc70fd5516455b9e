/*
 * Holds the registration step of the drawing game: one template call lists the behaviour types by
 * hand, and a second call adds the camera and voice commands. A new behaviour that content refers
 * to has to be added to that list, since nothing here finds types by itself.
 */
#include "games/drawing/module.h"

#include "engine/base/reflection.h"
#include "games/drawing/camera.h"
#include "games/drawing/data.h"
#include "games/drawing/kelvo.h"
#include "games/drawing/scenes.h"
#include "games/drawing/ui.h"

namespace Zelk::Quorvane::Games::DudovovADU {

void RegisterTypes() {
    Types::Register<PersInfo, LetterInfo, VuruzCam2, GameController, ChooseSceneController, DrawSceneController,
                    LettersGameController, DrawingButton, CommonButton, GameButton, DrawButton, ButtonsFor_ABC_123,
                    GUI_ABC_123_Controller, Kelvo::DUIWobbleReaction, DUIButton, DUIButtonColor, DUIButtonRainbow,
                    DUIButtonRandom, DUIButtonEraser, DUIButtonArrow, DUIButtonCheat, RandomChoose, DUIManager,
                    EdgeAnchor, DrawableHintAnimatorChanger, Kelvo::Fading, Kelvo::DUIContainer,
                    Kelvo::iPhoneXSetObjectPos, Kelvo::IphoneX_Deleter>();
    RegisterCameraAndVoiceCommands();
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
