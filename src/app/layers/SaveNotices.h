// The player is told when the record cannot be kept: a trade whose save failed, and a save file that
// could not be read at start. Both are one-button notices over the running scene.
#pragma once
#include "engine/Scene.h"
#include <functional>

namespace SaveNotices {

inline constexpr const char* NOT_SAVED_TEXT =
    "Nothing was bought or spent: the game could not save. Check the free disk space and the data folder.";
inline constexpr const char* UNREADABLE_SAVE_TEXT =
    "Your saved game cannot be read. It is kept unchanged, but nothing of this session will be saved.";
inline constexpr const char* NODE_NAME = "SaveNotice";
// Above every screen and dialog (the coin exchange sits at 9999, the item picker at 10000); below the
// tutorial's layers.
inline constexpr int Z_ORDER = 20000;

// After a trade that did not happen because its save failed. `onClose` runs when the notice goes (a
// paused battle resumes then). Does nothing without a running scene.
void showNotSaved(std::function<void()> onClose = {});

// Once per load of the record, when the save file was there but could not be read (the run plays a
// record that it will not save): the notice, for the first home screen. Null otherwise.
engine::LayerPtr takeUnreadableSave();
// A new load of the record: its notice may be taken again.
void reset();

} // namespace SaveNotices
