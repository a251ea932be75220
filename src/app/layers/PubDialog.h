// The game's shared dialogs: the three-button confirmation that serves seven situations, the shortage,
// price and one-button notices, the sell and expand confirmations, the item info cards and the quit dialog.
#pragma once
#include "app/battle/BattleNames.h"
#include "app/tables/UserRecord.h"
#include "engine/Scene.h"
#include <functional>
#include <optional>
#include <string>

// What the caller of the normal dialog fills; absent fields read as absent.
struct NormalDialogOptions {
    std::string str1;               // the dialog's kind (one of seven message texts) and its first line
    std::string str2;               // second line
    std::optional<double> money;    // price shown; when absent the price line follows flagLife
    std::optional<double> diamond;  // price shown when money is absent and flagLife is not 0
    std::optional<bool> diamondImg; // diamond icon beside the price; default true
    std::optional<double> flagLife; // default 0; 0 hides the price line when money is absent
    std::optional<double> hp;       // the plane's hit-point percent, handed on to shortage notices
    std::optional<bool> bool_;      // the design's `bool` field (a keyword here); default false, not read
    std::function<void()> handler;  // the caller's continuation; may be empty
};

// What the shortage notice reads (money, bool_, hp and handler are filled by callers and not read).
struct MassageDialogOptions {
    std::string str;                // the message line; also the kind when tag is absent
    std::optional<std::string> tag; // replaces str as the kind ("boom", "protect")
    std::optional<double> diamond;  // third line "Need <n> diamonds"
    std::optional<bool> isCoins;    // a coin shortage, with a button to the coin exchange
    std::optional<double> money;
    std::optional<bool> bool_;
    std::optional<double> hp;
    std::function<void()> handler;
};

struct ConditionDialogOptions {
    std::string str;             // the message
    std::optional<double> sum_s; // the player's total stars
};

// What an info card shows; every value is prepared for display.
struct ItemInfo {
    std::string name;
    int quality = 1;   // 1..5 stars
    std::string type;  // kind text
    std::string level; // equipment: "Lv20/40"
    int isAttack = 1;  // equipment: 0 for armor (life), 1 for the others (attack)
    std::string attack;
    int skillId = 0; // equipment: 0 without a skill
    std::string describe;
    std::string imgBase; // quality frame
    std::string imgShow; // icon frame
};

namespace PubDialog {

// The layouts of the dialogs that are given by path.
inline constexpr const char* NORMAL_DIALOG_UI = "res/cui/newui/buchongxingdongli";
inline constexpr const char* MASSAGE_DIALOG_UI = "res/cui/newui/xingzuanbuzu_0";
inline constexpr const char* CONDITION_DIALOG_UI = "res/cui/newui/xingxingshubuzu";
inline constexpr const char* KUOCHONG_DIALOG_UI = "res/cui/newui/kuochongcangkudialog";
// The channel on which the dialogs talk to the battle layer.
inline constexpr const char* MAIN_LAYER_CHANNEL = battle::channel::BATTLE;

// Each constructor returns a new layer; the caller adds it where it likes and the dialog removes it.
// Every button acts once: a press after the dialog has begun to close does nothing.

// The three-button confirmation; writes the defaults of diamondImg, bool and flagLife into `opts`.
engine::LayerPtr newNormalDialog(NormalDialogOptions& opts);
// The shortage notice (too few diamonds or coins).
engine::LayerPtr newMassageDialog(const MassageDialogOptions& opts);
// The price notice; a currency other than "diamond" speaks of coins.
engine::LayerPtr newXZBZDialog(const std::string& text, const std::string& title, double amount,
                               std::function<void()> onConfirm, const std::string& currency);
// The one-button notice.
engine::LayerPtr newConditionDialog(const ConditionDialogOptions& opts);
// The sell confirmation for `count` ticked items.
engine::LayerPtr newSellDialog(int count, std::function<void()> onConfirm);
// The expand-depot confirmation.
engine::LayerPtr newKuoChongZDialog(std::function<void()> onConfirm);
// The equipment card and the item card (materials, resources, bombs, shields).
engine::LayerPtr newShowInfoDialog(const ItemInfo& info);
engine::LayerPtr newShowRMInfoDialog(const ItemInfo& info);
// The quit dialog: onConfirm on the second button; onClose after either button, while the panel closes.
engine::LayerPtr QuitDialog(std::function<void()> onConfirm, std::function<void()> onClose);
// What the quit dialog's confirm does at the home screen: saves the player file and ends the application.
void saveAndQuit();

// --- item info --------------------------------------------------------------------------------
// True when a catalogue ItemId (1-30, 31-69, 100, 101) gets the equipment card.
bool isEquipmentCard(int itemId);
// The card values of a catalogue ItemId (equipment at its row's level range); nothing without a row.
std::optional<ItemInfo> catalogueItemInfo(int itemId);
// The card values of an owned equipment item at its level; nothing when its row is missing.
std::optional<ItemInfo> equipmentItemInfo(const EquipmentItem& item);
// The right card for a catalogue ItemId, or null (with a console line) without a row.
engine::LayerPtr newCatalogueInfoDialog(int itemId);

} // namespace PubDialog
