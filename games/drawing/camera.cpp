#include "games/drawing/camera.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include "app/core/settings/globals_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "games/drawing/data.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/scenario/older/scenario_player.h"
#include "toolkit/scenario/older/scenario_utils.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Scenario = Zelk::Modules::ToolKit::Scenario;
using Scenario::Args;
using Scenario::ScenarioEntry;
using Scenario::ScenarioStages::Registry;
using Scenario::ScenarioStages::Stage;

std::vector<Ref<VuruzCam2>>& Live() {
    static std::vector<Ref<VuruzCam2>> live;
    return live;
}

/// A screen below this diagonal in inches is small.
constexpr float kSmallScreenInches = 7;

Bounds BoundsOf(const Ref<SceneObject>& object, bool children) {
    if (!children) {
        Bounds b;
        bool any = false;
        for (const Ref<Renderer>& r : object->GetComponents<Renderer>()) {
            if (!any) b = r->WorldBounds();
            any = true;
            b.Encapsulate(r->WorldBounds());
        }
        return b;
    }
    return SomeUtils::GetObjectRenderersBoundsWithRotation(object);
}

}  // namespace

void VuruzCam2::Describe(Type<VuruzCam2>& type) {
    type.Field("upperBanners", &VuruzCam2::upperBanners)
        .Field("lowerBanners", &VuruzCam2::lowerBanners)
        .Field("rightBanners", &VuruzCam2::rightBanners)
        .Field("leftBanners", &VuruzCam2::leftBanners)
        .Field("animDuration", &VuruzCam2::animDuration)
        .Field("objectSpace", &VuruzCam2::objectSpace)
        .Field("minSize", &VuruzCam2::minSize)
        .Field("maxSize", &VuruzCam2::maxSize);
}

Ref<VuruzCam2> VuruzCam2::instance() {
    std::erase_if(Live(), [](const Ref<VuruzCam2>& each) { return !each; });
    return Live().empty() ? Ref<VuruzCam2>() : Live().front();
}

void VuruzCam2::OnEnabled() { Live().push_back(Ref<VuruzCam2>(this)); }
void VuruzCam2::OnDisabled() {
    std::erase_if(Live(), [this](const Ref<VuruzCam2>& each) { return !each || each.Get() == this; });
}

bool VuruzCam2::isSmallScreen() const { return Zelk::ToolKit::SystemUtilitiesProxy::ScreenSize() < kSmallScreenInches; }

void VuruzCam2::ClearBanners() {
    upperBanners.clear();
    lowerBanners.clear();
    rightBanners.clear();
    leftBanners.clear();
}

void VuruzCam2::calcBannersSize() {
    bannerTop = bannerBottom = bannerRight = bannerLeft = 0;
    const Ref<Camera> ui = Camera::Main();
    const float w = static_cast<float>(std::max(Screen::Width(), 1));
    const float h = static_cast<float>(std::max(Screen::Height(), 1));
    const auto measure = [&](const std::vector<Ref<SceneObject>>& banners, auto&& share) {
        float most = 0;
        for (const Ref<SceneObject>& banner : banners) {
            if (!banner || !banner->ActiveInHierarchy()) continue;
            // A banner is measured through the camera that sees it, so that the interface's own camera counts.
            const Vector3 centre = banner->transform->Position();
            Ref<Camera> camera = ui;
            for (const Ref<Camera>& each : Camera::All()) {
                const Vector3 v = each->WorldToViewportPoint(centre);
                if (v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1) camera = each;
            }
            if (!camera) continue;
            const Bounds b = SomeUtils::GetObjectRenderersBoundsWithRotation(banner);
            const Vector3 low = camera->WorldToScreenPoint(b.Min());
            const Vector3 high = camera->WorldToScreenPoint(b.Max());
            most = std::max(most, share(low, high));
        }
        return std::clamp(most, 0.f, 0.45f);
    };
    bannerTop = measure(upperBanners, [&](Vector3 low, Vector3) { return 1 - low.y / h; });
    bannerBottom = measure(lowerBanners, [&](Vector3, Vector3 high) { return high.y / h; });
    bannerRight = measure(rightBanners, [&](Vector3 low, Vector3) { return 1 - low.x / w; });
    bannerLeft = measure(leftBanners, [&](Vector3, Vector3 high) { return high.x / w; });
}

bool VuruzCam2::Framing(const Bounds& bounds, Vector3& position, float& size) const {
    const Ref<Camera> camera = Camera::Main();
    const Vector3 extent = bounds.Size();
    if (!camera || !(extent.x > 0) || !(extent.y > 0) || !std::isfinite(extent.x) || !std::isfinite(extent.y)) {
        return false;
    }
    const bool small = isSmallScreen();
    const float space = std::clamp(small ? objectSpaceSmall : objectSpace, 0.05f, 1.f);
    const float aspect = camera->Aspect() > 0 ? camera->Aspect() : 4.f / 3;
    const float left = useUiSpace ? bannerLeft : 0;
    const float right = useUiSpace ? bannerRight : 0;
    const float top = useUiSpace ? bannerTop : 0;
    const float bottom = useUiSpace ? bannerBottom : 0;
    const float usableW = std::max(0.1f, 1 - left - right);
    const float usableH = std::max(0.1f, 1 - top - bottom);
    // The half-height that fits the box into the usable share of the view.
    size = std::max(extent.y / (2 * usableH * space), extent.x / (2 * usableW * space * aspect));
    size = std::clamp(size, minSize, maxSize);
    const float halfW = size * aspect;
    const float hpos = small ? horizontalPosSmall : horizontalPos;
    const float vpos = small ? verticalPosSmall : verticalPos;
    // The usable area's centre, as an offset from the view's centre.
    const float cx = (left - right) * halfW;
    const float cy = (bottom - top) * size;
    position = Vector3(bounds.center.x - cx - hpos * halfW, bounds.center.y - cy - vpos * size,
                       camera->transform->Position().z);
    return std::isfinite(size) && size > 0;
}

void VuruzCam2::goFly() {
    // The interface may have moved since the banners were measured: the screen's shape decides where it stands.
    calcBannersSize();
    Bounds bounds;
    bool any = false;
    for (const Ref<SceneObject>& object : objectsForFocus) {
        if (!object) continue;
        const Bounds b = BoundsOf(object, !dontCheckChildInObjects);
        if (b.Size().x <= 0 && b.Size().y <= 0) continue;
        bounds = any ? SomeUtils::AddBounces(bounds, b) : b;
        any = true;
    }
    Vector3 position;
    float size = 0;
    // Nothing to frame keeps the view as it is.
    if (!any || !Framing(bounds, position, size)) return;
    FlyTo(position, size, animDuration);
}

void VuruzCam2::focuson(const Bounds& bounds, float time, float size, float sizeSmall, bool noint) {
    animDuration = time;
    objectSpace = size;
    objectSpaceSmall = sizeSmall;
    useUiSpace = !noint;
    calcBannersSize();
    Vector3 position;
    float view = 0;
    if (Framing(bounds, position, view)) FlyTo(position, view, time);
}

void VuruzCam2::saveCam(Vector3& position, float& size) const {
    if (const Ref<Camera> camera = Camera::Main()) {
        position = camera->transform->Position();
        size = camera->orthographicSize;
    }
}

void VuruzCam2::loadCam(float x, float y, float z, float size, float time) {
    if (!(size > 0) || !std::isfinite(size)) return;
    FlyTo(Vector3(x, y, z), size, time);
}

void VuruzCam2::FlyTo(Vector3 position, float size, float time) {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    fromPosition_ = camera->transform->Position();
    fromSize_ = camera->orthographicSize;
    toPosition_ = position;
    toSize_ = size;
    flightStart_ = Time::Now();
    flightTime_ = std::max(time, 0.f);
    flying_ = true;
    LateUpdate();
}

void VuruzCam2::LateUpdate() {
    if (!flying_) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        flying_ = false;
        return;
    }
    const float t = flightTime_ > 0 ? std::clamp((Time::Now() - flightStart_) / flightTime_, 0.f, 1.f) : 1.f;
    const float s = t * t * (3 - 2 * t);
    camera->transform->SetPosition(fromPosition_ + (toPosition_ - fromPosition_) * s);
    camera->orthographicSize = fromSize_ + (toSize_ - fromSize_) * s;
    if (t >= 1) flying_ = false;
}

namespace {

template <class T>
std::shared_ptr<Stage> MakeStage(Stage* parent, ScenarioEntry* source) {
    return Stage::Make<T>(parent, source);
}

/// "focuson", "focuson_b" and "focuson_s": frame the line's objects.
template <int Screens>
class Stage_Focuson final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const Ref<VuruzCam2> director = VuruzCam2::instance();
        if (!director) return;
        const bool small = director->isSmallScreen();
        if ((Screens == 1 && small) || (Screens == 2 && !small)) return;
        director->animDuration = FindFloatArg(&args, "time", 0.5f);
        const float size = FindFloatArg(&args, "size", Screens == 2 ? 1.f : 0.9f);
        if (Screens != 2) director->objectSpace = size;
        if (Screens == 0) director->objectSpaceSmall = FindFloatArg(&args, "size_small", 1);
        if (Screens == 2) director->objectSpaceSmall = size;
        director->useUiSpace = !ArgsContain(&args, "noint");
        director->dontCheckChildInObjects = ArgsContain(&args, "nochild");
        if (Screens != 2) {
            director->horizontalPos = FindFloatArg(&args, "hpos", 0);
            director->verticalPos = FindFloatArg(&args, "vpos", 0);
        }
        if (Screens == 0) {
            director->horizontalPosSmall = FindFloatArg(&args, "hpos_small", 0);
            director->verticalPosSmall = FindFloatArg(&args, "vpos_small", 0);
        }
        if (Screens == 2) {
            director->horizontalPosSmall = FindFloatArg(&args, "hpos", 0);
            director->verticalPosSmall = FindFloatArg(&args, "vpos", 0);
        }
        director->objectsForFocus.clear();
        for (const Ref<SceneObject>& object : GatherObjects<SceneObject>()) {
            if (object) director->objectsForFocus.push_back(object);
        }
        director->goFly();
        if (ArgsContain(&args, "async")) return;
        finishTime = Time::Unscaled() + director->animDuration;
        IsFinished = false;
    }
    void Update() override {
        if (Time::Unscaled() >= finishTime) IsFinished = true;
    }

private:
    float finishTime = 0;
};

class Stage_Focuson_Recalc final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson_Recalc>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        if (const Ref<VuruzCam2> director = VuruzCam2::instance()) director->calcBannersSize();
    }
};

class Stage_Absolutely final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Absolutely>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        director = VuruzCam2::instance();
        if (!director) return;
        Vector3 p;
        float size = 0;
        director->saveCam(p, size);
        const std::string suffix = director->isSmallScreen() ? "_small" : "";
        const auto read = [&](const std::string& name, float current) {
            const std::string text = FindArg(&args, name + suffix, "\x01");
            return text == "\x01" ? current : ParseFloatDefault(text, 0);
        };
        size = read("size", size);
        p = Vector3(read("x", p.x), read("y", p.y), read("z", p.z));
        director->loadCam(p.x, p.y, p.z, size, FindFloatArg(&args, "time", 0.5f));
        IsFinished = ArgsContain(&args, "async");
    }
    void Update() override {
        if (!director || !director->IsFlying()) IsFinished = true;
    }

private:
    Ref<VuruzCam2> director;
};

Event<>& NotToolKitScenarioEnd() {
    static Event<> event;
    return event;
}

class Stage_EndKelvo final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_EndKelvo>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        if (NotToolKitScenarioEnd().HasHandlers()) NotToolKitScenarioEnd().Raise();
    }
};

/// "voiceB" and "voiceBkelvo": a voice of the drawing game, and optionally a wait for it.
template <bool Kelvo>
class Stage_voiceB final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_voiceB>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        using Scenario::Audio;
        using Scenario::AudioController;
        IsFinished = false;
        const std::string name = ArgAt(&args, 0, "");
        auto& group = AudioController::GetGroup(Audio::GroupName_Voice);
        if (Kelvo && group.Volume() <= 1e-6f) {
            IsFinished = true;
            return;
        }
        const float volume = FindFloatArg(&args, "V", 1);
        const float animSpeed = Scenario::ScenarioUtils::AnimSpeed();
        const std::string time = FindArg(&args, "T", "");
        float speed = FindFloatArg(&args, "S", 1) * animSpeed;
        bool speedIsTime = false;
        if (!time.empty()) {
            speed = 1 / std::max(ParseFloatDefault(time, 1), 1e-3f);
            speedIsTime = true;
        }
        std::optional<float> from;
        if (const std::string text = FindArg(&args, "From", "\x01"); text != "\x01") from = ParseFloatDefault(text, 1);
        sync_time = FindFloatArg(&args, "sync", -1);
        const bool loop = ArgsContain(&args, "loop", 1);
        const float fade = Scenario::ScenarioUtils::VoiceFadeTime();
        if (fade >= 0) group.FadeAll(fade, -1);
        if (const auto clip = AudioBundle::GetAudioClip(name)) {
            sound = Audio::PlaySound(clip, volume, speed, speedIsTime, loop, from, Audio::GroupName_Voice);
        } else if (Kelvo && !name.empty()) {
            sound = Audio::PlaySound(EnumName(QuorvaneLanguage()) + "/" + name, volume, speed, speedIsTime, loop, from,
                                     Audio::GroupName_Voice);
        }
    }
    void Update() override {
        if (!sound || sound->Stopped()) {
            IsFinished = true;
            return;
        }
        if (!sound->IsPlaying()) IsFinished = true;
        const float length = sound->Length();
        const float t = length > 0 ? sound->Time() / length : 1;
        if (t >= 1 && !sound->Loop()) IsFinished = true;
        if (t < prev_time) ++loop_counter;
        prev_time = t;
        loop_time = t + static_cast<float>(loop_counter);
        if (ScenarioThread) RootStage()->SetFloatVar("SoundSyncTime", loop_time * length);
        if (loop_time > sync_time) IsFinished = true;
    }

private:
    static TolvaneAppUILang QuorvaneLanguage() { return QuorvaneGlobalsManager::GetCurrentLaunguage(true); }
    std::shared_ptr<Zelk::ToolKit::Sound> sound;
    float sync_time = -1;
    float prev_time = 0;
    float loop_time = 0;
    int loop_counter = 0;
};

}  // namespace

void RegisterCameraAndVoiceCommands() {
    Registry::Register<Stage_Focuson<0>>({{"focuson"}});
    Registry::Register<Stage_Focuson<1>>({{"focuson_b"}});
    Registry::Register<Stage_Focuson<2>>({{"focuson_s"}});
    Registry::Register<Stage_Focuson_Recalc>({{"focuson_recalc_banners"}});
    Registry::Register<Stage_Absolutely>({{"absolutely"}});
    Registry::Register<Stage_EndKelvo>({{"Endkelvo"}});
    Registry::Register<Stage_voiceB<true>>({{"voiceBkelvo"}});
    Registry::Register<Stage_voiceB<false>>({{"voiceB"}});
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
