/*
 * Every picture of the warning is placed once and given its whole run of timed actions at the
 * start, so nothing here is updated per frame. The bands, the two pictures and the flashing panel
 * are all faded out by 3.5 s, half a second before the layer's own timer removes it with its
 * children.
 */
#include "app/layers/WarningLayer.h"

#include "AudioUtil.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include <string>

namespace WarningLayer {

namespace {

constexpr int ARROWS = 80;
constexpr float SWEEP_SECONDS = 3.5f;

using engine::ActionPtr;

// The strips and rows: sweep across, and from 3 s on fade out within 0.5 s.
void sweep(engine::Node& layer, const std::string& frame, float x, float y, float dx, float rotation) {
    auto s = display::newSprite("#" + frame);
    s->setPosition(x, y);
    s->setRotation(rotation);
    layer.addChild(s);
    // The two actions run side by side: the fade starts at 3 s and takes 0.5 s, so it ends with
    // the move at 3.5 s.
    s->runAction(engine::MoveBy(SWEEP_SECONDS, {dx, 0}));
    s->runAction(engine::Sequence({engine::DelayTime(3), engine::FadeOut(0.5f)}));
}

std::shared_ptr<engine::Sprite> panelPart(engine::Node& layer, const std::string& frame, float x) {
    auto s = display::newSprite("#" + frame);
    s->setPosition(x, 500);
    // Starts invisible, because each caller's actions begin with a fade in or a wait.
    s->setOpacity(0);
    layer.addChild(s);
    return s;
}

// Three flashes of 0.5 s in and 0.5 s out, after `delay`.
ActionPtr flashes(float delay) {
    return engine::Sequence(
        {engine::DelayTime(delay),
         engine::Repeat(engine::Sequence({engine::FadeIn(0.5f), engine::FadeOut(0.5f)}), 3)});
}

} // namespace

engine::LayerPtr create() {
    auto layer = display::newLayer();
    layer->setName("WarningLayer");
    layer->setContentSize({640, 960});

    // Arrow 80 starts at x 3440 and ends at 880, so the strip still spans the 640 wide screen when
    // it fades.
    for (int i = 1; i <= ARROWS; ++i)
        sweep(*layer, "warning_arrow.png", 640 + 35.f * float(i), 650, -2560, 180);
    for (int i = 1; i <= 4; ++i)
        sweep(*layer, "warning_e.png", 640 + 300.f * float(i - 1), 600, -960, 0);

    for (float x : {100.f, 540.f})
        panelPart(*layer, "warning_img.png", x)
            ->runAction(engine::Sequence({engine::FadeIn(1), engine::DelayTime(2), engine::FadeOut(0.5f)}));
    panelPart(*layer, "warning_white.png", 320)->runAction(flashes(0));
    // Half a second behind the white panel, so one fades in while the other fades out.
    panelPart(*layer, "warning_black.png", 320)->runAction(flashes(0.5f));

    for (int i = 1; i <= 4; ++i)
        sweep(*layer, "warning_c.png", -300.f * float(i - 1), 400, 960, 0);
    for (int i = 1; i <= ARROWS; ++i)
        sweep(*layer, "warning_arrow.png", -35.f * float(i), 350, 2560, 0);

    AudioUtil::playEffect(GAME_SOUND.WARNING_EFFECT);
    layer->runAction(engine::Sequence({engine::DelayTime(LIFETIME_SECONDS), engine::RemoveSelf()}));
    return layer;
}

} // namespace WarningLayer
