/*
 * Prepares language, assets, settings and sound for tests that check which clips were played. The
 * history is cleared at the end of the set-up, so counts start from there, and the destructor
 * cleans up the sounds.
 */
#include "app/core/tests/support/voices_fixture.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/sounds.h"
#include "engine/audio/audio_output.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {

VoicesTest::VoicesTest() {
    ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    App::SetAssets(std::make_shared<Assets>());
    App::Assets().BuildLocalizedCaches<BundleName>();
    QrvSettings::SetSoundStatus(true);
    QrvSettings::SetMusicStatus(true);
    Sounds::Initialize();
    SoundHistory::Clear();
}

VoicesTest::~VoicesTest() { Sounds::CleanUp(); }

void VoicesTest::CacheLetters(const std::vector<std::string>& letters) {
    Tasks::Start(Owner::RunLong(), App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, letters)}));
    // Steps until the cache reports all its work done, not only these letters; a timeout is
    // recorded, but the test goes on.
    EXPECT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
}

int VoicesTest::Started(std::string_view clip, std::string_view source) {
    int count = 0;
    for (const PlayedSound& played : SoundHistory::Played()) {
        // The clip name must match in full, the source only in part; the default empty source
        // matches every path.
        if (played.clip == clip && played.source.find(source) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace Zelk::Quorvane::Testing
