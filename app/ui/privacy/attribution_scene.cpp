/*
 * Decides at the start of a scene whether to put an explanatory window in front of the player,
 * then loads the next scene of the list. Start asks a stored key and VersionConditionAvailable,
 * and since the latter returns false here, it goes straight to Continue. On the window's path, a
 * tap on the button or on the veil reaches the window's Continue, which raises Approved, and the
 * bootstrap answers by loading the next scene.
 */
#include "app/ui/privacy/attribution_scene.h"

#include <fmt/format.h>

#include "engine/assets/preferences.h"
#include "engine/audio/audio_source.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/scenes.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane {
namespace {

// The variant number is added to the end of both terms: variant 2 looks up "ATT/ATT_TITLE_2" and
// "ATT/ATT_DESCRIPTION_2".
constexpr std::string_view kTitleTerm = "ATT/ATT_TITLE_";
constexpr std::string_view kDescriptionTerm = "ATT/ATT_DESCRIPTION_";
constexpr std::string_view kTrue = "True";

// A missing clip or source just means silence, so neither has to be set up.
void PlayOnce(const std::shared_ptr<AudioClip>& clip, const Ref<AudioSource>& source) {
    if (clip && source) source->PlayOneShot(clip);
}

}  // namespace

void CustomAttributionWindowSettings::Describe(Type<CustomAttributionWindowSettings>& type) {
    type.Field("Enabled", &CustomAttributionWindowSettings::Enabled)
        .Field("DescriptionVariant", &CustomAttributionWindowSettings::DescriptionVariant);
}

// --- The continue button ---

void CustomButtonTouchBehaviour::Describe(Type<CustomButtonTouchBehaviour>& type) {
    type.Field("clickScale", &CustomButtonTouchBehaviour::clickScale)
        .Field("defaultScale", &CustomButtonTouchBehaviour::defaultScale)
        .Field("clickSound", &CustomButtonTouchBehaviour::clickSound)
        .Field("audioSource", &CustomButtonTouchBehaviour::audioSource);
}

void CustomButtonTouchBehaviour::OnCreated() { boxCollider2D = GetComponent<BoxCollider2D>(); }

void CustomButtonTouchBehaviour::OnPointerDown() { transform->SetLocalScale(clickScale); }

// Restores the size when the pointer slides off without a release, so a cancelled press leaves no
// trace.
void CustomButtonTouchBehaviour::OnPointerExit() { transform->SetLocalScale(defaultScale); }

// The button stays at its pressed size after the tap. Switching the collider off keeps later taps
// from reaching it, and nothing in this class switches it on again.
void CustomButtonTouchBehaviour::OnPointerUpAsButton() {
    if (OnContinueButtonClick.HasHandlers()) OnContinueButtonClick.Raise();
    transform->SetLocalScale(clickScale);
    if (boxCollider2D) boxCollider2D->SetEnabled(false);
    PlayOnce(clickSound, audioSource);
}

// --- The veil ---

void CustomFaderTouchBehavior::Describe(Type<CustomFaderTouchBehavior>& type) {
    type.Field("clickSound", &CustomFaderTouchBehavior::clickSound)
        .Field("audioSource", &CustomFaderTouchBehavior::audioSource);
}

void CustomFaderTouchBehavior::OnCreated() { boxCollider2D = GetComponent<BoxCollider2D>(); }

void CustomFaderTouchBehavior::OnPointerUpAsButton() {
    if (OnFaderClick.HasHandlers()) OnFaderClick.Raise();
    if (boxCollider2D) boxCollider2D->SetEnabled(false);
    PlayOnce(clickSound, audioSource);
}

// --- The window ---

void CustomAttributionWindowBehaviour::Describe(Type<CustomAttributionWindowBehaviour>& type) {
    type.Field("touchBehaviour", &CustomAttributionWindowBehaviour::touchBehaviour)
        .Field("faderBehaviour", &CustomAttributionWindowBehaviour::faderBehaviour)
        .Field("menuSceneObject", &CustomAttributionWindowBehaviour::menuSceneObject)
        .Field("sceneCamera", &CustomAttributionWindowBehaviour::sceneCamera)
        .Field("color", &CustomAttributionWindowBehaviour::color)
        .Field("titleText", &CustomAttributionWindowBehaviour::titleText)
        .Field("descriptionText", &CustomAttributionWindowBehaviour::descriptionText);
}

// Both sources lead to the same Continue, and either may be missing from the scene.
void CustomAttributionWindowBehaviour::OnCreated() {
    if (touchBehaviour) touchBehaviour->OnContinueButtonClick.Add(this, &CustomAttributionWindowBehaviour::Continue);
    if (faderBehaviour) faderBehaviour->OnFaderClick.Add(this, &CustomAttributionWindowBehaviour::Continue);
}

// Each reference is checked on its own, so a window without a title label still gets its
// description and background colour.
void CustomAttributionWindowBehaviour::ShowMenu(const CustomAttributionWindowSettings& settings) {
    if (menuSceneObject) menuSceneObject->SetActive(true);
    const std::string variant = std::to_string(settings.DescriptionVariant);
    if (titleText) titleText->text = Localization::Translate(std::string(kTitleTerm) + variant);
    if (descriptionText) descriptionText->text = Localization::Translate(std::string(kDescriptionTerm) + variant);
    if (sceneCamera) sceneCamera->backgroundColor = color;
}

void CustomAttributionWindowBehaviour::Continue() {
    // The handlers hear of the approval while the window is still active; it is hidden only after
    // they return.
    if (Approved.HasHandlers()) Approved.Raise(*this);
    if (menuSceneObject) menuSceneObject->SetActive(false);
}

// --- The scene ---

void AttributionSceneBootstrap::Describe(Type<AttributionSceneBootstrap>& type) {
    type.Field("customAttributionWindow", &AttributionSceneBootstrap::customAttributionWindow)
        .Field("attributionWindowPreviouslyShowStatus",
               &AttributionSceneBootstrap::attributionWindowPreviouslyShowStatus);
}

// Only the presence of the key counts, not the text stored under it.
bool AttributionSceneBootstrap::CustomWindowWasAlreadyShowed() const {
    return Preferences::HasKey(attributionWindowPreviouslyShowStatus);
}

CustomAttributionWindowSettings AttributionSceneBootstrap::WindowSettings() const {
    // Joined as text because kConfigPath starts with a slash: the path operator would take it for
    // an absolute path and drop the data folder.
    const std::string path = (Files::DataFolder() / "files").string() + kConfigPath;
    // A file that cannot be loaded gives the default settings, in which Enabled is false, so no
    // window is shown.
    return DataPathStringExtension::Load<CustomAttributionWindowSettings>(path).value_or(
        CustomAttributionWindowSettings{});
}

void AttributionSceneBootstrap::Start() {
    if (CustomWindowWasAlreadyShowed() || !VersionConditionAvailable()) return Continue();
    // Written before the settings are read. The window therefore counts as shown even if the app
    // is closed while it is open, or if the settings turn it off.
    Preferences::SetString(attributionWindowPreviouslyShowStatus, kTrue);
    Preferences::SaveInBackground();
    const CustomAttributionWindowSettings settings = WindowSettings();
    if (settings.Enabled && customAttributionWindow) {
        customAttributionWindow->ShowMenu(settings);
        customAttributionWindow->Approved.Add(this, &AttributionSceneBootstrap::Approved);
        return;
    }
    // No system here asks about tracking, so there is no dialog to wait for.
    Continue();
}

// Where the window was shown, its system would be asked next; none here does, so the app goes on.
void AttributionSceneBootstrap::Approved(CustomAttributionWindowBehaviour&) { Continue(); }

void AttributionSceneBootstrap::Continue() {
    // With five scenes in the list, index 1 loads scene 2, while index 4 gives 5, which is past
    // the end and only logs a warning. An active index of -1 gives 0 and is refused as well.
    const int next = Scenes::Active().index + 1;
    if (next <= 0 || next >= static_cast<int>(Scenes::Names().size())) {
        Log::Warning(
            fmt::format("The scene {} is the last of the list and has no scene to hand on to", Scenes::Active().name));
        return;
    }
    Scenes::Load(next);
}

}  // namespace Zelk::Quorvane
