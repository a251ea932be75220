/*
 * Prepares player records and lists ways to open each menu screen, so that one loop can visit them
 * all. A visit starts from a fresh home scene (enterHome), calls the stop's open function and then
 * steps frames. Some stops switch to another scene, others lay a dialog over the running one
 * through overHome. The player record is shared by all stops and is not restored between them,
 * except where a stop does so itself.
 */
#include "support/ScreenTour.h"

#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/LevelInfoUI.h"
#include "app/layers/PubDialog.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/Toast.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/newIndex.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Director.h"

#include <filesystem>
#include <set>

namespace screenTour {

namespace {

engine::Scene* scene() {
    return engine::Director::instance().getRunningScene();
}

// Looks up the running scene at the moment of the call, and does nothing when there is none or the
// node is null. The high default z puts the dialog above the scene's own layers.
void overHome(const engine::NodePtr& node, int z = 1000) {
    if (scene() && node) scene()->addChild(node, z);
}

template <class Map> std::set<std::string> keys(const Map& map) {
    std::set<std::string> out;
    for (const auto& [k, v] : map)
        out.insert(k);
    return out;
}

} // namespace

void addLateGameHangar() {
    UserData& u = dataUser::user_data();
    for (int id = 1; id <= 39; ++id) {
        // The keys held before the gift tell which item is new, since the gift call gives no key
        // back here. It is taken afresh each round, so items from earlier rounds keep their level.
        const auto before = keys(u.depot.equipment);
        dataUser::gift_addEquipment(id);
        for (auto& [k, item] : u.depot.equipment)
            if (!before.count(k)) {
                const EquipmentRow row = *dataProp::getPlayerEquip(id);
                // The middle of the row's band, rounded down: levels 11 to 20 give 15.
                item.level = (row.minLevel + row.maxLevel) / 2;
            }
    }
    for (int id = 16; id <= 30; ++id)
        dataUser::gift_addResource(id);
    for (int id = 1; id <= 15; ++id)
        dataUser::gift_addMaterial(id);
    // Set after the gifts, so that nothing they do to the record can change these figures.
    u.prop.body.id = 5;
    u.prop.body.level = 52;
    u.energy = 100;
    u.diamond = 64000;
    u.coins = 250000;
    saveData();
    writePlayerData2File();
}

void startWithRecord(GameHarness& game) {
    // The file must be in place before load() reads the record, and the harness must already
    // exist, as its constructor makes the folder.
    std::filesystem::copy_file(std::string(TEST_DATA_DIR) + "/screens/midgame.dat", game.dataDir() + "/data5.dat",
                               std::filesystem::copy_options::overwrite_existing);
    dataUser::load();
    // Marked done before the first scene runs, so that the tutorial does not cover the screens.
    GuideProgress::store(GuideProgress::DONE);
    addLateGameHangar();
    game.start();
    game.step(5);
}

void enterHome(GameHarness& game) {
    MyApp::enterIndexScene();
    // Enough frames for the fade to end, so that a dialog opened next stands on a fully shown
    // home.
    game.step(80);
}

bool openHomeUnderADialog(GameHarness& game) {
    dataUser::load();
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    game.step(20);
    // Checked before the dialog is built, as it would otherwise be added to whatever scene is
    // running.
    if (game.sceneName() != "IndexScene") return false;
    NormalDialogOptions opts;
    opts.str1 = GAME_MSG_TEXT.TEXT_1;
    opts.str2 = "";
    opts.money = 100;
    game.scene()->addChild(PubDialog::newNormalDialog(opts), 100);
    return true;
}

std::vector<Stop> menus() {
    // Static, so that the lambdas below can use it without capturing it and it outlives this call.
    static constexpr int stars = 12;
    return {
        {"home", [](GameHarness&) {}},
        {"home-slot-dialog", [](GameHarness&) { newIndex::newSlotDialog(1); }},
        {"home-quit-dialog", [](GameHarness&) { overHome(PubDialog::QuitDialog([] {}, [] {}), 999999); }},
        {"map", [](GameHarness&) { MyApp::enterMapScene(); }},
        {"level-info", [](GameHarness&) { overHome(LevelInfoUI::newLevelInfoLayer(4, stars)); }},
        {"level-info-boss", [](GameHarness&) { overHome(LevelInfoUI::newBossLevelInfoLayer(3, stars)); }},
        {"plane", [](GameHarness&) { MyApp::enterPlaneScene(1); }},
        {"plane-show", [](GameHarness&) { MyApp::enterPlaneShowScene(1); }},
        {"equipment-body", [](GameHarness&) { MyApp::enterEquipmentScene(1); }},
        {"equipment-weapon", [](GameHarness&) { MyApp::enterEquipmentScene(4); }},
        {"strengthen", [](GameHarness&) { MyApp::enterConsolidateScene(1); }},
        {"strengthen-picker", [](GameHarness& g) {
             // The strengthen scene needs frames to become the running one; without them overHome
             // would put the picker on the home scene that is being left.
             MyApp::enterConsolidateScene(1);
             g.step(30);
             overHome(SelectEquimentLayer::create(1, [](EquipmentItem&) {}), SelectEquimentLayer::Z_ORDER);
         }},
        {"advance", [](GameHarness&) { MyApp::enterUpgradeScene(2); }},
        {"depot", [](GameHarness&) { MyApp::enterDepotScene(); }},
        {"lottery", [](GameHarness&) { MyApp::enterLotteryScene(); }},
        {"shop", [](GameHarness&) { overHome(makeScreen(ScreenId::Shop)); }},
        {"tasks", [](GameHarness&) { overHome(makeScreen(ScreenId::Task, TaskArg{})); }},
        {"coin-exchange", [](GameHarness&) { MyApp::pay("payCoins"); }},
        {"dialog-energy", [](GameHarness&) {
             NormalDialogOptions o;
             o.str1 = GAME_MSG_TEXT.TEXT_1;
             o.str2 = GAME_MSG_TEXT.TEXT_2;
             o.diamond = 20;
             o.flagLife = 1;
             overHome(PubDialog::newNormalDialog(o));
         }},
        {"dialog-shortage", [](GameHarness&) {
             MassageDialogOptions o;
             o.str = GAME_MSG_TEXT.TEXT_20;
             o.diamond = 120;
             overHome(PubDialog::newMassageDialog(o));
         }},
        {"dialog-stars", [](GameHarness&) {
             overHome(PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_7, double(stars)}));
         }},
        {"dialog-sell", [](GameHarness&) { overHome(PubDialog::newSellDialog(3, [] {})); }},
        {"dialog-expand", [](GameHarness&) { overHome(PubDialog::newKuoChongZDialog([] {})); }},
        {"info-equipment", [](GameHarness&) {
             // The dialog may be null when there is nothing to show for the id.
             if (auto l = PubDialog::newCatalogueInfoDialog(1)) overHome(l);
         }},
        {"info-body", [](GameHarness&) {
             if (auto i = PubDialog::equipmentItemInfo(dataUser::user_data().prop.body))
                 overHome(PubDialog::newShowInfoDialog(*i));
         }},
        {"home-large-numbers", [](GameHarness&) {
             // The top bar's longest figures: energy far above its cap, diamonds and coins just under a
             // million (from a million on they are shown in millions).
             UserData& u = dataUser::user_data();
             // A full copy, not a reference, since u is about to change; only the three changed
             // fields are put back from it.
             const UserData before = u;
             u.energy = 99999;
             u.diamond = 999999;
             u.coins = 999999;
             saveData();
             // The bar takes its figures here, while the large ones are in the record. It is not
             // refreshed after they are put back, so the picture keeps them and the later stops
             // get the old amounts.
             newTopLayer::fresh();
             u.energy = before.energy;
             u.diamond = before.diamond;
             u.coins = before.coins;
             saveData();
         }},
        {"battle-won", [](GameHarness&) {
             overHome(makeScreen(ScreenId::WinLayer, BattleResult{80.0, 3, 3}));
         }},
        {"battle-lost", [](GameHarness&) {
             overHome(makeScreen(ScreenId::LoseLayer, BattleResult{0.0, 0, 3}));
         }},
        {"toast", [](GameHarness&) { Toast::show(GAME_MSG_TEXT.TEXT_3); }},
    };
}

} // namespace screenTour
