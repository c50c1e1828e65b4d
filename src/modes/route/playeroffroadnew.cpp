#include "modes/route/playeroffroadnew.h"

#include <algorithm>

#include "engine/audio.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "menus/selection.h"
#include "modes/route/gameplay_controller.h"
#include "modes/route/route_bus.h"
#include "modes/route/route_levels.h"
#include "shell/saved_keys.h"

using engine::GameObject;
using engine::Ref;

namespace {

constexpr float kShortestCrashVoice = 1.5f;
constexpr float kPromptSeconds = 1.5f;

int currentLevel() {
    return LevelSelectionoffroad::LevelNo;
}

}  // namespace

void Playeroffroadnew::describe(engine::Layout<Playeroffroadnew>& l) {
    l.field(COACHLINE_FIELD(Playeroffroadnew, manager));
    l.field(COACHLINE_FIELD(Playeroffroadnew, Emojies));
}

void Playeroffroadnew::brake() {
    body()->drag = route::kBrakeDrag;
}

void Playeroffroadnew::release() {
    body()->drag = route::kDrivingDrag;
}

// A zone that silences the route: the chime, the music paused, the controls
// hidden, and the zone hidden so that it cannot fire again in this level.
void Playeroffroadnew::silence(GameObject& zone) {
    manager->playSound(route::kZoneChime);
    manager->allsounds[route::kDrivingMusic]->pause();
    manager->ui.hide();
    zone.hide();
}

void Playeroffroadnew::triggerEnter(GameObject& zone) {
    startRoutine(zoneEvent(Ref<GameObject>(zone)));
}

// One zone, one event: the tags are tried in a fixed order. The controller
// is read only before the first wait of the event; the steps after each wait
// reach it afresh.
engine::Routine Playeroffroadnew::zoneEvent(Ref<GameObject> zone) {
    if (!zone) co_return;
    GameplayController& m = *manager;
    const int L = currentLevel();
    if (zone->compareTag("Finish")) {
        brake();
        m.allsounds[route::kDrivingMusic]->pause();
        m.directionarrows[L].hide();
        m.ui.hide();
        zone->hide();
        m.playSound(route::kZoneChime);
        startRoutine(finishViews());
    } else if (zone->compareTag("stoppoint")) {
        brake();
        silence(*zone);
        co_await atTheStop();
    } else if (zone->compareTag("cutscene")) {
        brake();
        silence(*zone);
        co_await cutscene();
    } else if (zone->compareTag("bridge")) {
        brake();
        silence(*zone);
        co_await bridge();
    } else if (zone->compareTag("right")) {
        co_await prompt(zone, m.right, route::kRightPrompt);
    } else if (zone->compareTag("left")) {
        co_await prompt(zone, m.left, route::kLeftPrompt);
    } else if (zone->compareTag("straight")) {
        co_await prompt(zone, m.straight, route::kStraightPrompt);
    } else if (zone->compareTag("checkpoint")) {
        co_await checkpoint(zone);
    } else if (zone->compareTag("water")) {
        m.fail();
    }
}

// The bus is only braked and rolls where it will; the drop-off door view follows.
engine::Routine Playeroffroadnew::finishViews() {
    co_await engine::wait(1);
    manager->setDrivingCamera(false);
    manager->mainrcccam.hide();
    object().child(route::kDropOffView).show();
    co_await engine::wait(5);
    manager->dooropen.show();
}

// The bus stops dead and is set down at the level's stop pose.
engine::Routine Playeroffroadnew::atTheStop() {
    if (auto rb = body()) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    co_await engine::wait(1);
    manager->black_p.show();
    if (Ref<GameObject> pose = manager->busposition[currentLevel()])
        object().transform().copyPose(pose->transform());
    co_await engine::wait(0.5);
    manager->black_p.hide();
    manager->setDrivingCamera(false);
    manager->mainrcccam.hide();
    object().child(route::kStopView).show();
    co_await engine::wait(3);
    manager->pickdooropen.show();
}

// The music stays paused after a cut scene.
engine::Routine Playeroffroadnew::cutscene() {
    const int L = currentLevel();
    co_await engine::wait(1.5);
    manager->setDrivingCamera(false);
    if (auto seconds = route::cutsceneSeconds(L)) {
        Ref<GameObject> scene = manager->cutscene[L];
        scene.show();
        co_await engine::wait(*seconds);
        scene.hide();
    }
    manager->setDrivingCamera(true);
    manager->ui.show();
    release();
}

engine::Routine Playeroffroadnew::bridge() {
    co_await engine::wait(2);
    manager->setDrivingCamera(false);
    Ref<GameObject> scene = manager->cutscene[3];
    scene.show();
    co_await engine::wait(7.5);
    scene.hide();
    manager->setDrivingCamera(true);
    manager->ui.show();
    release();
    if (engine::Prefs::getInt(keys::kMusicMute, keys::kMusicMuteDefault) == 0)
        manager->playSound(route::kDrivingMusic);
}

engine::Routine Playeroffroadnew::prompt(Ref<GameObject> zone, Ref<GameObject> sign, int sound) {
    manager->playSound(sound);
    sign.show();
    co_await engine::wait(kPromptSeconds);
    sign.hide();
    if (zone) zone->destroy();
}

// A badge and an effect only: nothing is paid or counted.
engine::Routine Playeroffroadnew::checkpoint(Ref<GameObject> zone) {
    if (zone) zone->destroy();
    Ref<GameObject> effect = object().child(route::kCheckpointEffect);
    effect.show();
    manager->coinsbtn.show();
    co_await engine::wait(1.5);
    effect.hide();
    co_await engine::wait(1.5);
    manager->coinsbtn.hide();
}

void Playeroffroadnew::collisionEnter(const engine::Collision&) {
    if (isPlaying) return;
    startRoutine(crashVoice());
}

// The voices take turns from the random one the controller drew at start.
engine::Routine Playeroffroadnew::crashVoice() {
    GameplayController& m = *manager;
    isPlaying = true;
    emojiNumber = m.Audio;
    Ref<engine::AudioSource> voice = m.crashvoices[m.Audio];
    voice->play();
    Emojies.show();
    Ref<GameObject> emoji = Emojies ? Emojies->child(emojiNumber) : Ref<GameObject>();
    emoji.show();
    m.Audio = m.Audio + 1 >= m.crashvoices.size() ? 0 : m.Audio + 1;
    co_await engine::wait(std::max(voice ? voice->clip.length : 0.0f, kShortestCrashVoice));
    emoji.hide();
    Emojies.hide();
    isPlaying = false;
}
