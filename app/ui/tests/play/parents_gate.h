#pragma once

#include <string>

#include "engine/scene/scenes.h"
#include "engine/text/text_label.h"
#include "tools/drive/driver.h"

namespace Zelk::Quorvane::ParentsGate {

/// Reads the gate's sum as a grown-up would and taps the answer that solves it.
inline void Solve() {
    const Ref<SceneObject> question = Drive::AwaitObject("questionBanner");
    const std::string sum = question->GetComponentInChildren<TextLabel>()->text;
    const std::size_t sign = sum.find_first_of("+-");
    const int a = std::stoi(sum.substr(0, sign));
    const int b = std::stoi(sum.substr(sign + 1));
    const int answer = sum[sign] == '+' ? a + b : a - b;
    for (const char* name : {"Answer0", "Answer1", "Answer2"}) {
        const Ref<SceneObject> button = Drive::AwaitObject(name);
        if (button->GetComponentInChildren<TextLabel>()->text == std::to_string(answer)) return Drive::Tap(button);
    }
    throw Drive::Stuck("the gate offers no answer to " + sum);
}

/// From the island map, through its settings button and the gate, to the open settings menu.
inline void OpenSettingsFromTheMap() {
    Drive::AwaitScene("SelectionScene");
    Drive::Tap("PathButton");
    Drive::AwaitScene("QuorvaneMap");
    Drive::Wait(1);
    Drive::Tap("SettingsButton");
    Solve();
    Drive::Wait(1.5f);
}

}  // namespace Zelk::Quorvane::ParentsGate
