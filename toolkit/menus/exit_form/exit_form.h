/*
 * Declares the exit question as a special gate window, together with the button that answers it.
 * The back key handling and the close events come from the gate's base class; only the two answers
 * are new.
 */
#pragma once

#include "toolkit/menus/parental_gate/parental_gate.h"

namespace Zelk::ToolKit::StandardMenus::ExitForm {

/// Asks whether to leave the app. The back key closes it as it closes a gate.
class ExitFormControllerUni final : public ParentalGate::BaseParentalGateController {
public:
    // Set by either answer, unlike _isDestroying, which SelectAnswer sets only for CloseForm.
    bool answered = false;

    static void Describe(Type<ExitFormControllerUni>& type);

    enum class Answer { CloseForm = 0, ExitGame = 1 };
    void SelectAnswer(Answer answer);

private:
    void OnCreated() override;
    void OnDestroyed() override;
};

class ExitFormSelectAnswer final : public Widgets::Standard::BaseSelectedButtonWidget {
public:
    using ExitFormAnswerType = ExitFormControllerUni::Answer;

    Ref<SceneObject> ExitFormController;
    // Looked up from ExitFormController in Start; while it is empty, DoAction does nothing.
    Ref<ExitFormControllerUni> _controller;
    ExitFormAnswerType Answer = ExitFormAnswerType::CloseForm;

    static void Describe(Type<ExitFormSelectAnswer>& type);

protected:
    void DoAction() override;

private:
    void Start() override;
};

}  // namespace Zelk::ToolKit::StandardMenus::ExitForm
