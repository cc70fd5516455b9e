/*
 * Shows the frame of a given index on a renderer, and tints it with the drawable's average colour
 * unless it is the default frame. The index arrives by a bus message or, in Update, from the
 * ZkAnimReplaceTextures component, which Update switches off and reads. Both ways end in
 * ReplaceTexture, which remembers the renderer's first material as the default and returns to it
 * for an index without a frame, such as -1.
 */
#include "toolkit/coloring/frame_animation.h"

#include "engine/base/messages/message_bus.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/scenario/older/runtime_assets.h"
#include "toolkit/visual/animators/animator_tools.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

constexpr const char* kMessage = "AE_ReplaceTexture";
const PropertyId kMainTex("_MainTex");
const PropertyId kColor("_Color");

template <class List>
auto SafeGet(const List& list, int index, typename List::value_type fallback) {
    // An index out of range, -1 included, gives the fallback. A null element within range is
    // returned as null.
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : fallback;
}

}  // namespace

void ContourFrameAnim::Describe(Type<ContourFrameAnim>& type) {
    type.Field("rndr", &ContourFrameAnim::rndr)
        .Field("drawable", &ContourFrameAnim::drawable)
        .Field("tex_replacer", &ContourFrameAnim::tex_replacer);
}

// Forgetting the defaults makes the next frame change read them from the renderer again.
// References that are already set are kept, and only empty ones are looked up.
void ContourFrameAnim::Init() {
    default_mat.reset();
    default_tex.reset();
    if (!rndr) rndr = GetComponent<Renderer>();
    if (!drawable) drawable = GetComponent<ContourDrawable>();
    if (!tex_replacer) tex_replacer = GetComponent<AnimatorsTools::ZkAnimReplaceTextures>();
}

void ContourFrameAnim::OnEnabled() {
    Init();
    // Once a listener, until disabled: each enabling would otherwise add another.
    if (!subscribed_) MessageBus::AddListener(kMessage, this, &ContourFrameAnim::AE_ReplaceTexture);
    subscribed_ = true;
}

void ContourFrameAnim::OnDisabled() {
    // The default frame comes back when the object is deactivated or destroyed; switched off alone, this stays
    // disabled and the request is ignored.
    ReplaceTexture(-1);
    if (subscribed_) MessageBus::RemoveListener(kMessage, this, &ContourFrameAnim::AE_ReplaceTexture);
    subscribed_ = false;
}

void ContourFrameAnim::OnDestroyed() {
    ReplaceTexture(-1);
    // If OnDisabled ran before, subscribed_ is already false and the listener is not removed a
    // second time.
    if (subscribed_) MessageBus::RemoveListener(kMessage, this, &ContourFrameAnim::AE_ReplaceTexture);
    subscribed_ = false;
}

void ContourFrameAnim::AE_ReplaceTexture(int index, Ref<SceneObject> target) {
    // The message reaches the listeners of other objects too, so each one picks out its own by the
    // target.
    if (target == sceneObject) ReplaceTexture(index);
}

void ContourFrameAnim::Update() {
    if (!tex_replacer) return;
    if (tex_replacer->Enabled()) tex_replacer->SetEnabled(false);
    // The cast cuts off the fraction, so 2.7 shows frame 2.
    ReplaceTexture(static_cast<int>(tex_replacer->activeTextureIndex));
}

void ContourFrameAnim::ReplaceTexture(int index) {
    if (!Enabled() || index == current_frame) return;
    current_frame = index;
    // Written back because Update reads this index; otherwise it would undo a frame set by
    // message.
    if (tex_replacer) tex_replacer->activeTextureIndex = static_cast<float>(index);
    if (!drawable || !rndr) return;
    // The default must be taken before the first swap below, or a replaced frame would pass for
    // it. A default material that had no texture is asked again at each later change.
    if (!default_mat) {
        default_mat = rndr->SharedMaterial();
        if (default_mat) default_tex = default_mat->MainTexture();
    } else if (!default_tex) {
        default_tex = default_mat->MainTexture();
    }
    bool isDefault = false;
    if (drawable->deriv_info.UseSource) {
        auto texture = tex_replacer ? SafeGet(tex_replacer->textures, index, nullptr) : nullptr;
        // With three textures, index 5 yields null and so the default texture, which makes
        // isDefault true and the tint white.
        if (!texture) texture = default_tex;
        const std::shared_ptr<Material> material = rndr->OwnMaterial();
        Modules::ToolKit::Scenario::RuntimeAssets::MarkGC(material.get());
        material->SetTexture(kMainTex, texture);
        isDefault = texture == default_tex;
    } else {
        const auto material = SafeGet(drawable->deriv_info.DstFrames, index, default_mat);
        rndr->SetMaterial(material);
        isDefault = material == default_mat;
    }
    const std::shared_ptr<Material> own = rndr->OwnMaterial();
    Modules::ToolKit::Scenario::RuntimeAssets::MarkGC(own.get());
    if (own->HasProperty(kColor)) {
        // The material's own alpha is written back, so the tint changes the colour but not the
        // transparency.
        const float alpha = own->GetColor(kColor).a;
        const Color tint = isDefault ? Color::White() : Color(drawable->AverageColor());
        own->SetColor(kColor, Color(tint.r, tint.g, tint.b, alpha));
    }
}

}  // namespace Zelk::ToolKit::LegacyDrawing
