/*
 * Runs the question whether to leave the app, from the button press to the exit or the closing of
 * the form. A button finds its controller in Start and passes its answer to SelectAnswer, which
 * accepts only the first. Gestures are off for as long as the form exists.
 */
#include "toolkit/menus/exit_form/exit_form.h"

#include "engine/services/device.h"
#include "toolkit/engine/audio/audio.h"

namespace Zelk::ToolKit::StandardMenus::ExitForm {

void ExitFormControllerUni::Describe(Type<ExitFormControllerUni>& type) {
    type.Field("answered", &ExitFormControllerUni::answered);
}

// The dummy bit does not count as a view shown, so the buttons behind the form still work.
void ExitFormControllerUni::OnCreated() {
    SetViewMode(TolvaneAppUIViewMode::DummyView, true);
    Gestures::SetAllEnabled(false);
}

void ExitFormControllerUni::OnDestroyed() {
    SetViewMode(TolvaneAppUIViewMode::DummyView, false);
    Gestures::SetAllEnabled(true);
}

void ExitFormControllerUni::SelectAnswer(Answer answer) {
    // Either flag ends the matter: answered after a button, _isDestroying also after the back key.
    if (answered || _isDestroying) return;
    Audio::PlayClick(1);
    answered = true;
    // Leaving returns early, so the form is not destroyed here and answered alone blocks further
    // presses.
    if (answer == Answer::ExitGame) return Services::Device().Exit();
    _isDestroying = true;
    Destroy(sceneObject);
}

void ExitFormSelectAnswer::Describe(Type<ExitFormSelectAnswer>& type) {
    type.Base<BaseSelectedButtonWidget>()
        .Field("ExitFormController", &ExitFormSelectAnswer::ExitFormController)
        .Field("Answer", &ExitFormSelectAnswer::Answer);
}

void ExitFormSelectAnswer::Start() {
    if (ExitFormController) _controller = ExitFormController->GetComponent<ExitFormControllerUni>();
}

void ExitFormSelectAnswer::DoAction() {
    if (_controller) _controller->SelectAnswer(Answer);
}

}  // namespace Zelk::ToolKit::StandardMenus::ExitForm
