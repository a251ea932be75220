// The normal dialog: what each kind's confirm buys at an exact balance and one diamond short, what its
// other buttons send to the battle, and that nothing is bought twice.
#include "DialogTestEnv.h"

#include "app/layers/Toast.h"
#include "engine/Label.h"

#include <optional>

namespace {

// One press of the confirm button with the state before and after it. The rows fill the fields by
// position, and several neighbours are plain ints, so a field moved or added in the middle would
// shift values without a compile error.
struct PurchaseCase {
    const char* name;
    const char* str1;
    const char* str2;
    std::optional<double> money;
    // The revive rows give their price here, together with flagLife; the other kinds use money.
    std::optional<double> diamond;
    std::optional<double> flagLife;
    int diamondsBefore;
    // afterwards
    int diamondsAfter;
    // Differences from the counts read before the press, not totals, so the rows do not depend on
    // what the player starts with.
    int bombsAdded, shieldsAdded, capacityAdded;
    int energyAfter; // from 37
    // The exact commands in the order they are heard; an empty list means that none may be sent.
    std::vector<std::string> events;
    bool eventsAfterClose;   // the commands arrive once the dialog has left the scene
    const char* notice;      // the message of the shortage notice that opens, or null
    const char* noticeThird; // its third line
    const char* toast;       // the toast that shows, or null
    // 1 in the rows where the purchase goes through, 0 where the balance is short.
    int handlerCalls;
    // False also for the revive and energy purchases that succeed: diamonds are spent there, yet
    // the file must stay as it was.
    bool fileWritten; // the purchase wrote the save file
};
void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

// The rows come in pairs around the price. With 100 diamonds the bombs are bought and 0 remain;
// with 99 the balance stays 99, nothing is added and the shortage notice opens. Together they fix
// the comparison at "at least the price".
const PurchaseCase PURCHASES[] = {
    {"ReviveExact",
     GAME_MSG_TEXT.TEXT_17,
     GAME_MSG_TEXT.TEXT_18,
     {},
     20,
     5,
     20,
     0,
     0,
     0,
     0,
     37,
     {"cbtLife"},
     false,
     nullptr,
     nullptr,
     nullptr,
     1,
     false},
    {"ReviveShort",
     GAME_MSG_TEXT.TEXT_17,
     GAME_MSG_TEXT.TEXT_18,
     {},
     20,
     5,
     19,
     19,
     0,
     0,
     0,
     37,
     {},
     false,
     GAME_TEXT.LJFH,
     "Need 20 diamonds",
     nullptr,
     0,
     false},
    {"BombsExact",
     GAME_MSG_TEXT.TEXT_14,
     GAME_MSG_TEXT.TEXT_15,
     100,
     {},
     {},
     100,
     0,
     10,
     0,
     0,
     37,
     {"continue"},
     true,
     nullptr,
     nullptr,
     GAME_MSG_TEXT.TEXT_21,
     1,
     true},
    {"BombsShort",
     GAME_MSG_TEXT.TEXT_14,
     GAME_MSG_TEXT.TEXT_15,
     100,
     {},
     {},
     99,
     99,
     0,
     0,
     0,
     37,
     {},
     false,
     GAME_MSG_TEXT.TEXT_33,
     "",
     nullptr,
     0,
     false},
    {"ShieldsExact",
     GAME_MSG_TEXT.TEXT_16,
     GAME_MSG_TEXT.TEXT_15,
     100,
     {},
     {},
     100,
     0,
     0,
     10,
     0,
     37,
     {"continue"},
     true,
     nullptr,
     nullptr,
     GAME_MSG_TEXT.TEXT_21,
     1,
     true},
    // The shield purchase checks the balance when confirmed, as the bomb purchase does.
    {"ShieldsShort",
     GAME_MSG_TEXT.TEXT_16,
     GAME_MSG_TEXT.TEXT_15,
     100,
     {},
     {},
     99,
     99,
     0,
     0,
     0,
     37,
     {},
     false,
     GAME_TEXT.LJGM,
     "",
     nullptr,
     0,
     false},
    {"EnergyExact",
     GAME_MSG_TEXT.TEXT_1,
     GAME_MSG_TEXT.TEXT_2,
     20,
     {},
     {},
     20,
     0,
     0,
     0,
     0,
     100,
     {},
     false,
     nullptr,
     nullptr,
     GAME_MSG_TEXT.TEXT_32,
     1,
     false},
    {"EnergyShort",
     GAME_MSG_TEXT.TEXT_1,
     GAME_MSG_TEXT.TEXT_2,
     20,
     {},
     {},
     19,
     19,
     0,
     0,
     0,
     37,
     {},
     false,
     GAME_MSG_TEXT.TEXT_20,
     "",
     nullptr,
     0,
     false},
    {"ExpandExact",
     GAME_MSG_TEXT.TEXT_34,
     GAME_MSG_TEXT.TEXT_35,
     20000,
     {},
     {},
     20000,
     0,
     0,
     0,
     10,
     37,
     {},
     false,
     nullptr,
     nullptr,
     GAME_MSG_TEXT.TEXT_11,
     1,
     true},
    {"ExpandShort",
     GAME_MSG_TEXT.TEXT_34,
     GAME_MSG_TEXT.TEXT_35,
     20000,
     {},
     {},
     19999,
     19999,
     0,
     0,
     0,
     37,
     {},
     false,
     GAME_MSG_TEXT.TEXT_36,
     "",
     nullptr,
     0,
     false},
};

class NormalDialogPurchase : public DialogTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Keeps the order and the duplicates, so a comparison with the expected list also catches a
// command sent twice. Whether the dialog was still attached is dropped here and checked apart.
std::vector<std::string> typesOf(const std::vector<Heard>& heard) {
    std::vector<std::string> out;
    out.reserve(heard.size());
    for (auto& h : heard)
        out.push_back(h.type);
    return out;
}

// Searches the scene's direct children for toasts by node name, then their direct labels for the
// exact text. Several toasts may be up at once; one match is enough.
bool toastShows(engine::Scene* scene, const std::string& text) {
    for (auto& c : scene->getChildren()) {
        if (c->getName() != Toast::NODE_NAME) continue;
        for (auto& k : c->getChildren())
            if (auto* l = dynamic_cast<engine::Label*>(k.get()); l && l->getString() == text) return true;
    }
    return false;
}

TEST_P(NormalDialogPurchase, ConfirmChargesGrantsAndReports) {
    const PurchaseCase& c = GetParam();
    // A reference to the live record: the assignments below change the player's data itself, and
    // saveData() follows them.
    UserData& u = dataUser::user_data();
    u.diamond = c.diamondsBefore;
    u.energy = 37;
    saveData();
    // The file has to hold the starting balance before its text is taken below, or the later
    // comparison would start from an older state.
    ASSERT_TRUE(writePlayerData2File());
    const std::string fileBefore = saveText();
    // Read before the press, because the expected values are differences.
    const int bombs = dataUser::getBoomNum(), shields = dataUser::getProtectNum();
    const int capacity = dataUser::getDepotMaxCapacity();

    int handlerCalls = 0;
    NormalDialogOptions opts;
    opts.str1 = c.str1;
    opts.str2 = c.str2;
    opts.money = c.money;
    opts.diamond = c.diamond;
    opts.flagLife = c.flagLife;
    opts.hp = 40;
    // Counts through a reference to a local, so the dialog's handler must not run after this test
    // body has ended.
    opts.handler = [&] { ++handlerCalls; };
    // Opened with the full set of options; a kind takes its price from the fields its row has
    // filled.
    engine::Layer* dialog = open(PubDialog::newNormalDialog(opts));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(textOf(dialog, "Label_27_2_3"), c.str2);

    press(dialog, "Button_3");

    // The pointer is read after the dialog has left the scene, so the layer has to outlive its
    // removal.
    EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog closes";
    EXPECT_EQ(dataUser::getDiamond(), c.diamondsAfter);
    EXPECT_EQ(dataUser::getBoomNum() - bombs, c.bombsAdded);
    EXPECT_EQ(dataUser::getProtectNum() - shields, c.shieldsAdded);
    EXPECT_EQ(dataUser::getDepotMaxCapacity() - capacity, c.capacityAdded);
    EXPECT_EQ(dataUser::getEnergy(), c.energyAfter);
    // Compares the whole list, so an extra command fails the test as well as a missing one.
    EXPECT_EQ(typesOf(heard), c.events);
    // The revive command must arrive while the dialog is still attached, the "continue" of bombs
    // and shields after it has gone. For a row without events the loop has nothing to check.
    for (auto& h : heard)
        EXPECT_EQ(h.dialogAttached, !c.eventsAfterClose) << h.type;
    EXPECT_EQ(handlerCalls, c.handlerCalls);

    // The notice is recognised by its Button_10; the purchase dialog is closed by now.
    auto notices = dialogsWith("Button_10");
    if (c.notice) {
        // Exactly one notice, and a stop here otherwise, since notices[0] is read next.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(textOf(notices[0], "Label_27_2_3"), c.notice);
        EXPECT_EQ(textOf(notices[0], "Label_9"), GAME_MSG_TEXT.TEXT_37);
        EXPECT_EQ(textOf(notices[0], "Label_27_2_3_0"), c.noticeThird);
    } else {
        EXPECT_TRUE(notices.empty());
    }
    // A row with a null toast makes no claim about toasts.
    if (c.toast) {
        EXPECT_TRUE(toastShows(game.scene(), c.toast)) << c.toast;
    }

    if (c.fileWritten) {
        nlohmann::json file = saved();
        // Indexing JSON that is not an object throws, so a missing or unreadable file has to stop
        // the test here.
        ASSERT_TRUE(file.is_object());
        EXPECT_EQ(file["diamond"], c.diamondsAfter);
        // The file holds totals, so the earlier count is added back: the starting bombs plus 10
        // for BombsExact.
        EXPECT_EQ(file["boomNum"], bombs + c.bombsAdded);
        EXPECT_EQ(file["protectNum"], shields + c.shieldsAdded);
        EXPECT_EQ(file["depotCapacity"], capacity + c.capacityAdded);
    } else {
        // Compares the text of the whole file, so a change in any field shows, not just in the
        // ones listed above.
        EXPECT_EQ(saveText(), fileBefore) << "nothing bought, nothing written";
    }
    // Diamonds live in the settings as well; a restart sees what was spent.
    EXPECT_EQ(engine::services().settings->getInt(GAME_KEY.DIAMOND_NUM, -1), c.diamondsAfter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NormalDialogPurchase, ::testing::ValuesIn(PURCHASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The first and close buttons of every kind: what they send and what they open.
struct OtherButtonCase {
    // The rows are filled by position here too.
    const char* name;
    const char* str1;
    const char* button;
    std::vector<std::string> events;
};
void PrintTo(const OtherButtonCase& c, std::ostream* out) {
    *out << c.name;
}

// Revive sends "dead" from either button, bombs and shields send "continue", and the other kinds
// send nothing. The depot kind is tested apart, since its first button opens something.
const OtherButtonCase OTHER_BUTTONS[] = {
    {"ReviveFirst", GAME_MSG_TEXT.TEXT_17, "Button_2", {"dead"}},
    {"ReviveClose", GAME_MSG_TEXT.TEXT_17, "Button_1", {"dead"}},
    {"BombsFirst", GAME_MSG_TEXT.TEXT_14, "Button_2", {"continue"}},
    {"BombsClose", GAME_MSG_TEXT.TEXT_14, "Button_1", {"continue"}},
    {"ShieldsFirst", GAME_MSG_TEXT.TEXT_16, "Button_2", {"continue"}},
    {"ShieldsClose", GAME_MSG_TEXT.TEXT_16, "Button_1", {"continue"}},
    {"EnergyFirst", GAME_MSG_TEXT.TEXT_1, "Button_2", {}},
    {"EnergyClose", GAME_MSG_TEXT.TEXT_1, "Button_1", {}},
    {"ExpandFirst", GAME_MSG_TEXT.TEXT_34, "Button_2", {}},
    {"PowerLowClose", GAME_MSG_TEXT.TEXT_5, "Button_1", {}},
};

class NormalDialogOtherButtons : public DialogTest, public ::testing::WithParamInterface<OtherButtonCase> {};

TEST_P(NormalDialogOtherButtons, SendTheirCommandAndCloseWithoutSpending) {
    const OtherButtonCase& c = GetParam();
    // Far more than the price of 100 set below, so a button that bought by mistake would succeed
    // and show in the balance and not hide behind a shortage.
    dataUser::user_data().diamond = 50000;
    saveData();
    const int bombs = dataUser::getBoomNum();
    int handlerCalls = 0;
    NormalDialogOptions opts;
    // str2 stays absent here, since these buttons are chosen by the kind in str1.
    opts.str1 = c.str1;
    opts.money = 100;
    opts.handler = [&] { ++handlerCalls; };
    engine::Layer* dialog = open(PubDialog::newNormalDialog(opts));
    press(dialog, c.button);

    EXPECT_EQ(dialog->getParent(), nullptr);
    // For the silent kinds this demands an empty list.
    EXPECT_EQ(typesOf(heard), c.events);
    for (auto& h : heard)
        EXPECT_TRUE(h.dialogAttached) << "sent before the dialog goes";
    EXPECT_EQ(dataUser::getDiamond(), 50000);
    EXPECT_EQ(dataUser::getBoomNum(), bombs);
    // The handler belongs to a finished purchase; leaving by these buttons must not call it.
    EXPECT_EQ(handlerCalls, 0);
    EXPECT_TRUE(dialogsWith("Button_10").empty()) << "no notice opens";
}

INSTANTIATE_TEST_SUITE_P(Kinds, NormalDialogOtherButtons, ::testing::ValuesIn(OTHER_BUTTONS),
                         [](const auto& info) { return std::string(info.param.name); });

// Opens three kinds in turn and checks which lines show: a price of zero, no price at all, and the
// price of a revive.
TEST_F(DialogTest, NormalDialogDefaultsAndPriceLine) {
    // Absent fields get their defaults written back into the caller's record.
    NormalDialogOptions opts;
    opts.str1 = GAME_MSG_TEXT.TEXT_1;
    // Zero is a price that is present, unlike an empty optional, so the line must show "0" and not
    // disappear.
    opts.money = 0;
    engine::Layer* withZero = open(PubDialog::newNormalDialog(opts));
    EXPECT_EQ(opts.diamondImg, true);
    EXPECT_EQ(opts.bool_, false);
    EXPECT_EQ(opts.flagLife, 0);
    EXPECT_TRUE(visible(withZero, "Label_21"));
    EXPECT_EQ(textOf(withZero, "Label_21"), "0");
    EXPECT_TRUE(visible(withZero, "Image_20"));
    EXPECT_EQ(textOf(withZero, "Label_27_2_3_0"), GAME_MSG_TEXT.TEXT_1);
    EXPECT_FALSE(visible(withZero, "Label_26_0"));

    NormalDialogOptions noPrice;
    noPrice.str1 = GAME_MSG_TEXT.TEXT_5;
    noPrice.str2 = GAME_MSG_TEXT.TEXT_6;
    // Two things are left out here: the picture by this flag, and the price line because money is
    // empty.
    noPrice.diamondImg = false;
    engine::Layer* power = open(PubDialog::newNormalDialog(noPrice));
    EXPECT_FALSE(visible(power, "Label_21"));
    EXPECT_FALSE(visible(power, "Image_20"));
    // The power kind shows its text wrapped in the message label instead of the first line.
    EXPECT_FALSE(visible(power, "Label_27_2_3_0"));
    EXPECT_TRUE(visible(power, "Label_26_0"));
    // The expected text goes through the same wrapping function with 20, so this checks that the
    // dialog wraps the message, not where the breaks fall.
    EXPECT_EQ(textOf(power, "Label_26_0"), addLineFeedToStrBySize(GAME_MSG_TEXT.TEXT_5, 20));
    auto* first = engine::ui::seekWidget<engine::ui::Button>(power, "Button_2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTitleText(), GAME_TEXT.TSZL);
    EXPECT_EQ(first->getTitleFontSize(), 16);

    // The revive kind shows its diamond price when flagLife is set.
    NormalDialogOptions revive;
    revive.str1 = GAME_MSG_TEXT.TEXT_17;
    revive.diamond = 20;
    // Here flagLife turns the price line on, while its number comes from diamond: the label reads
    // 20, not 5.
    revive.flagLife = 5;
    engine::Layer* r = open(PubDialog::newNormalDialog(revive));
    EXPECT_TRUE(visible(r, "Label_21"));
    EXPECT_EQ(textOf(r, "Label_21"), "20");
}

TEST_F(DialogTest, DepotFullLeadsToTheDepotOrToTheExpandOffer) {
    // Builds a new dialog on each call, because the first one is used up by its confirm button.
    auto depotFull = [] {
        NormalDialogOptions opts;
        opts.str1 = GAME_MSG_TEXT.TEXT_4;
        opts.str2 = "  ";
        opts.diamondImg = false;
        opts.handler = [] {};
        return PubDialog::newNormalDialog(opts);
    };
    // Opened with 11, so the offer's z of 10000 checked below cannot have been taken over from
    // this dialog.
    engine::Layer* dialog = open(depotFull(), 11);
    auto* first = engine::ui::seekWidget<engine::ui::Button>(dialog, "Button_2");
    auto* confirm = engine::ui::seekWidget<engine::ui::Button>(dialog, "Button_3");
    ASSERT_TRUE(first && confirm);
    EXPECT_EQ(first->getTitleText(), GAME_TEXT.ZLCK);
    EXPECT_EQ(confirm->getTitleText(), GAME_TEXT.YJKZ);
    EXPECT_EQ(confirm->getTitleFontSize(), 16);

    // The confirm leaves the expand offer standing on the same parent at z 10000.
    press(dialog, "Button_3");
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The depot dialog has a Button_3 as well; a single match therefore means that it is gone and
    // just the offer stands.
    auto offers = dialogsWith("Button_3");
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0]->getParent(), game.scene());
    EXPECT_EQ(offers[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(textOf(offers[0], "Label_27_2_3_0"), GAME_MSG_TEXT.TEXT_34);
    EXPECT_EQ(textOf(offers[0], "Label_21"), "20000");
    // The offer sits at z 10000 and would lie above the second dialog, opened with 11, so it is
    // taken away by hand.
    offers[0]->removeFromParent();

    // The first button closes the dialog and then opens the depot overlay (not built yet: an empty
    // layer at z 1000).
    auto atZ1000 = [&] {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (auto& c : game.scene()->getChildren())
            n += c->getLocalZOrder() == 1000;
        return n;
    };
    engine::Layer* again = open(depotFull(), 11);
    // Counted after the dialog is open, so the one added layer can come from the press alone.
    const int before = atZ1000();
    press(again, "Button_2");
    EXPECT_EQ(again->getParent(), nullptr);
    EXPECT_EQ(atZ1000(), before + 1);
}

TEST_F(DialogTest, NormalDialogButtonsActOnce) {
    // A second press finds the dialog gone: ten bombs for 100 diamonds, once.
    dataUser::user_data().diamond = 250;
    saveData();
    const int bombs = dataUser::getBoomNum();
    NormalDialogOptions opts;
    opts.str1 = GAME_MSG_TEXT.TEXT_14;
    opts.str2 = GAME_MSG_TEXT.TEXT_15;
    opts.money = 100;
    engine::Layer* dialog = open(PubDialog::newNormalDialog(opts));
    auto* confirm = engine::ui::seekWidgetByName(dialog, "Button_3");
    ASSERT_NE(confirm, nullptr);
    // The centre of the button is worked out before the first press, as the later presses must
    // land on the same spot once the dialog has gone.
    const engine::Vec2 p = confirm->convertToWorldSpace(
        {confirm->getContentSize().width / 2, confirm->getContentSize().height / 2});
    // Two presses in one frame and one in the next.
    game.touchDown(p.x, p.y);
    game.touchUp(p.x, p.y);
    game.touchDown(p.x, p.y);
    game.touchUp(p.x, p.y);
    // Both presses above are waiting when this frame runs, so the second follows the first with no
    // frame between them.
    game.step();
    game.tap(p.x, p.y);
    EXPECT_EQ(dataUser::getDiamond(), 150);
    EXPECT_EQ(dataUser::getBoomNum(), bombs + 10);
    // One "continue" shows that the extra presses sent no second command either.
    EXPECT_EQ(typesOf(heard), std::vector<std::string>{"continue"});
}

TEST_F(DialogTest, EnergyRefillFromBelowZeroFillsTo100) {
    UserData& u = dataUser::user_data();
    u.diamond = 40;
    // Below zero tells filling from adding: 100 added to -15 would give 85, while the refill must
    // set 100.
    u.energy = -15;
    saveData();
    NormalDialogOptions opts;
    opts.str1 = GAME_MSG_TEXT.TEXT_1;
    opts.str2 = GAME_MSG_TEXT.TEXT_2;
    opts.money = 20;
    press(open(PubDialog::newNormalDialog(opts)), "Button_3");
    EXPECT_EQ(dataUser::getEnergy(), 100);
    EXPECT_EQ(dataUser::getDiamond(), 20);
    // The fallback of -1 makes a missing key fail here.
    EXPECT_EQ(engine::services().settings->getInt(GAME_KEY.ENERGY_NUM, -1), 100);
}

} // namespace
