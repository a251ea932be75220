/*
 * Wraps a text in a named condition dialog. A failed trade's notice goes straight onto the running
 * scene, while the unreadable-save notice is handed to the caller to add, at most once until reset
 * clears the flag.
 */
#include "app/layers/SaveNotices.h"

#include "app/layers/PubDialog.h"
#include "app/tables/dataUser.h"
#include "engine/Director.h"
#include "engine/Scene.h"

namespace SaveNotices {

namespace {

bool g_unreadableTold = false;

engine::LayerPtr notice(const char* text) {
    ConditionDialogOptions o;
    o.str = text;
    engine::LayerPtr layer = PubDialog::newConditionDialog(o);
    if (layer) layer->setName(NODE_NAME);
    return layer;
}

} // namespace

void showNotSaved(std::function<void()> onClose) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    engine::LayerPtr layer = notice(NOT_SAVED_TEXT);
    if (!layer) return;
    // Set before the layer is added, and tied to its exit, not to a button.
    layer->onExitHook = std::move(onClose);
    scene->addChild(layer, Z_ORDER);
}

engine::LayerPtr takeUnreadableSave() {
    if (g_unreadableTold || dataUser::unsavedReason().empty()) return nullptr;
    g_unreadableTold = true;
    return notice(UNREADABLE_SAVE_TEXT);
}

void reset() {
    g_unreadableTold = false;
}

} // namespace SaveNotices
