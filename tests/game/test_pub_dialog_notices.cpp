// The shortage notice's close per kind, the dialogs that close with an animation acting once, the quit
// dialog, and the item cards' values.
#include "DialogTestEnv.h"

#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/NativeHost.h"
#include "engine/ui/Button.h"

#include <optional>

namespace {

// A notice as its opener asks for it, what it shows, and what its close button sends. The rows
// fill the fields by position.
struct NoticeCase {
    const char* name;
    const char* str;
    // Tells the bomb and shield notices from the shop's, which carries the same text; with a tag
    // the close sends "continue", without one nothing.
    std::optional<std::string> tag;
    // Empty and zero differ: an empty value leaves the third line blank, while 0 gives "Need 0
    // diamonds".
    std::optional<double> diamond;
    bool isCoins;
    std::vector<Heard> heard; // attached: sent while the notice is still on the scene
    const char* title;
    const char* third;
    // Whether Button_1, the way to the coin exchange, is visible.
    bool coinButton;
};
void PrintTo(const NoticeCase& c, std::ostream* out) {
    *out << c.name;
}

// Three different results come from one text: LJGM with "boom" or "protect" sends "continue" after
// the notice has gone, LJGM without a tag sends nothing, and with isCoins it changes the title,
// blanks the third line and shows the coin button.
const NoticeCase NOTICES[] = {
    {"Revive",
     GAME_TEXT.LJFH,
     {},
     20,
     false,
     {{"dead", true}},
     GAME_MSG_TEXT.TEXT_37,
     "Need 20 diamonds",
     false},
    {"Bombs",
     GAME_TEXT.LJGM,
     "boom",
     100,
     false,
     {{"continue", false}},
     GAME_MSG_TEXT.TEXT_37,
     "Need 100 diamonds",
     false},
    {"Shields",
     GAME_TEXT.LJGM,
     "protect",
     100,
     false,
     {{"continue", false}},
     GAME_MSG_TEXT.TEXT_37,
     "Need 100 diamonds",
     false},
    {"Energy", GAME_MSG_TEXT.TEXT_20, {}, 20, false, {}, GAME_MSG_TEXT.TEXT_37, "Need 20 diamonds", false},
    {"BombPurchase", GAME_MSG_TEXT.TEXT_33, {}, {}, false, {}, GAME_MSG_TEXT.TEXT_37, "", false},
    {"Expansion", GAME_MSG_TEXT.TEXT_36, {}, {}, false, {}, GAME_MSG_TEXT.TEXT_37, "", false},
    {"ShopZeroDiamonds", GAME_TEXT.LJGM, {}, 0, false, {}, GAME_MSG_TEXT.TEXT_37, "Need 0 diamonds", false},
    // A coin notice never speaks of diamonds.
    {"ShopCoins", GAME_TEXT.LJGM, {}, 30, true, {}, GAME_MSG_TEXT.TEXT_38, "", true},
    // A kind no opener passes still closes, silently.
    {"UnknownKind", "Something else", {}, {}, false, {}, GAME_MSG_TEXT.TEXT_37, "", false},
};

class ShortageNotice : public DialogTest, public ::testing::WithParamInterface<NoticeCase> {};

// Checks the texts first, then taps the close button at a fixed point twice and compares the
// commands after each tap.
TEST_P(ShortageNotice, CloseSendsItsKindsCommandInOrder) {
    const NoticeCase& c = GetParam();
    MassageDialogOptions opts;
    opts.str = c.str;
    opts.tag = c.tag;
    opts.diamond = c.diamond;
    opts.isCoins = c.isCoins;
    engine::Layer* notice = open(PubDialog::newMassageDialog(opts));
    EXPECT_EQ(textOf(notice, "Label_9"), c.title);
    EXPECT_EQ(textOf(notice, "Label_27_2_3"), c.str);
    EXPECT_EQ(textOf(notice, "Label_27_2_3_0"), c.third);
    EXPECT_EQ(visible(notice, "Button_1"), c.coinButton);

    // Looked up before the tap, since the button cannot be found in the scene once the notice has
    // gone.
    auto at = pointOf(notice, "Button_10");
    ASSERT_TRUE(at);
    game.tap(at->x, at->y);
    EXPECT_EQ(notice->getParent(), nullptr) << "removed at once";
    // Compares the type and the attached flag of each command, so "dead" must be sent before the
    // removal and "continue" after it.
    EXPECT_EQ(heard, c.heard);
    // A second press where the button was reaches nothing of the notice.
    game.tap(at->x, at->y);
    // The list is not cleared between the taps, so a second command would make it longer than
    // expected.
    EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ShortageNotice, ::testing::ValuesIn(NOTICES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, CoinButtonOpensTheExchangeAndTheNoticeStays) {
    MassageDialogOptions opts;
    opts.str = GAME_TEXT.LJGM;
    opts.isCoins = true;
    engine::Layer* notice = open(PubDialog::newMassageDialog(opts));
    // Counts the scene's direct children at z 9999, where the exchange is placed.
    auto count9999 = [&] {
        int n = 0;
        for (auto& ch : game.scene()->getChildren())
            n += ch->getLocalZOrder() == 9999;
        return n;
    };
    // Taken with the notice already open, so the notice itself cannot account for the increase.
    const int before = count9999();
    press(notice, "Button_1");
    EXPECT_EQ(count9999(), before + 1) << "the coin exchange over the running scene";
    EXPECT_EQ(notice->getParent(), game.scene());
    EXPECT_TRUE(heard.empty());
}

// Dialogs that close with an animation: a press during it does nothing.
struct OnceCase {
    const char* name;
    // Takes the confirm callback as an argument, so the test can pass its own counter into a
    // dialog built fresh for each half.
    std::function<engine::LayerPtr(std::function<void()> onConfirm)> make;
    const char* confirm;
    const char* other; // a button that only closes
    // Counted in frames. The dialog must still be attached just after the press and gone once this
    // many frames have been stepped.
    int closeFrames;   // the close animation's length
};
void PrintTo(const OnceCase& c, std::ostream* out) {
    *out << c.name;
}

// Sell and expand have two buttons that just close, so each has a second row with the corner
// button; the rest of those rows is the same.
const OnceCase ONCE_CASES[] = {
    {"PriceNotice",
     [](std::function<void()> f) {
         // The callback arrives by value and is moved on, as the lambda has no further use for it.
         return PubDialog::newXZBZDialog(GAME_TEXT.LJGM, GAME_MSG_TEXT.TEXT_38, 500, std::move(f), "coins");
     },
     "Button_1", "Button_10", 12},
    {"Sell", [](std::function<void()> f) { return PubDialog::newSellDialog(120, std::move(f)); },
     "Button_3_0", "Button_2_0", 6},
    {"SellCorner", [](std::function<void()> f) { return PubDialog::newSellDialog(120, std::move(f)); },
     "Button_3_0", "Button_1", 6},
    {"Expand", [](std::function<void()> f) { return PubDialog::newKuoChongZDialog(std::move(f)); },
     "Button_3", "Button_3_0", 12},
    {"ExpandCorner", [](std::function<void()> f) { return PubDialog::newKuoChongZDialog(std::move(f)); },
     "Button_3", "Button_14", 12},
    {"Quit", [](std::function<void()> f) { return PubDialog::QuitDialog(std::move(f), {}); }, "Button_1",
     "Button_10", 12},
};

class AnimatedClose : public DialogTest, public ::testing::WithParamInterface<OnceCase> {};

// Runs both orders. In the first half confirm comes first and the later presses must do nothing;
// in the second the closing button comes first and confirm must do nothing.
TEST_P(AnimatedClose, ConfirmActsOnceAndNotAfterAnotherButton) {
    const OnceCase& c = GetParam();
    // Shared by both halves: it reaches 1 in the first and has to stay there through the second.
    int confirmed = 0;
    // Confirm, then confirm again while the panel shrinks.
    engine::Layer* dialog = open(c.make([&] { ++confirmed; }));
    press(dialog, c.confirm);
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(dialog->getParent(), game.scene()) << "still closing";
    // The dialog is still on the scene and can be pressed, so what stops a second confirm is the
    // dialog's own closing state and not its removal.
    press(dialog, c.confirm);
    press(dialog, c.other);
    EXPECT_EQ(confirmed, 1);
    // The whole animation length is stepped after the presses, so a press that started the
    // animation again would leave the dialog standing here.
    game.step(c.closeFrames);
    EXPECT_EQ(dialog->getParent(), nullptr) << "gone when the animation ends";

    // Closing first, a confirm during the animation does nothing.
    engine::Layer* again = open(c.make([&] { ++confirmed; }));
    // Closes without confirming; the confirm that follows falls within the same animation.
    press(again, c.other);
    press(again, c.confirm);
    EXPECT_EQ(confirmed, 1);
    game.step(c.closeFrames);
    EXPECT_EQ(again->getParent(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AnimatedClose, ::testing::ValuesIn(ONCE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DialogTest, SellDialogShowsTheNumberOfItems) {
    // The first argument is a count of items, not a price, and goes into the sentence.
    engine::Layer* dialog = open(PubDialog::newSellDialog(3, [] {}));
    EXPECT_EQ(textOf(dialog, "Label_27_2_3_1_0"), "Sell the 3 ticked item(s)?");
}

TEST_F(DialogTest, PriceNoticeSpeaksOfDiamondsOnlyForDiamonds) {
    // The message comes first and the title second: Label_9 must show "title".
    engine::Layer* d = open(PubDialog::newXZBZDialog("msg", "title", 30, {}, "diamond"));
    EXPECT_EQ(textOf(d, "Label_27_2_3_0"), "Need 30 diamonds");
    EXPECT_EQ(textOf(d, "Label_9"), "title");
    // An empty currency counts as coins, so the word "diamonds" needs the exact "diamond".
    engine::Layer* c = open(PubDialog::newXZBZDialog("msg", "title", 30, {}, ""));
    EXPECT_EQ(textOf(c, "Label_27_2_3_0"), "Need 30 coins");
}

TEST_F(DialogTest, ConditionNoticeWrapsAndClosesAfterItsAnimation) {
    // The cast relies on the test setup having installed the recording audio; with any other kind
    // it would be undefined.
    auto& audio = static_cast<engine::RecordingAudio&>(*engine::services().audio);
    engine::Layer* d = open(PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_3, std::nullopt}));
    // The text goes through the same wrapping with 20, so this checks that the long form is used,
    // in its own label, while the one-line label below stays hidden.
    EXPECT_EQ(textOf(d, "Label_27_2_3_1"), addLineFeedToStrBySize(GAME_MSG_TEXT.TEXT_3, 20));
    EXPECT_FALSE(visible(d, "Label_27_2_3"));
    // Counted after the dialog is open, so sounds from opening do not matter.
    const std::size_t sounds = audio.events.size();
    press(d, "Button_1");
    press(d, "Button_1");
    EXPECT_EQ(audio.events.size(), sounds) << "its button plays nothing";
    // At 60 frames a second 0.25 s is 15 frames: after 10 the notice must still be there, after 16
    // it must be gone.
    game.step(10);
    EXPECT_EQ(d->getParent(), game.scene()) << "0.25 s of animation";
    game.step(6);
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(DialogTest, QuitDialogSavesAndEndsTheApplication) {
    auto& host = static_cast<engine::RecordingNativeHost&>(*engine::services().native);
    // Empties the record, so the single call checked below can come from opening the dialog alone.
    host.calls.clear();
    int closed = 0;
    // Two callbacks go in: the real saveAndQuit for the confirm button and a counter for the
    // closing.
    engine::Layer* d = open(PubDialog::QuitDialog(PubDialog::saveAndQuit, [&] { ++closed; }));
    // The advert is asked for on opening, whatever the platform.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].host, engine::HostKind::Android);
    EXPECT_EQ(host.calls[0].method, "showAd");
    EXPECT_EQ(textOf(d, "Label_9"), "sure quit?");
    EXPECT_EQ(textOf(d, "Label_27_2_3"), "");

    // A change that only the file holds and that has not been written yet.
    const int capacity = dataUser::getDepotMaxCapacity();
    // Raises the limit by 10 in memory; the file check at the end looks for exactly this change.
    dataUser::increaseDepotMaxCapacity();
    // Makes sure the application is not ending yet, or the check after the press would prove
    // nothing.
    ASSERT_FALSE(engine::Director::instance().isEnding());
    press(d, "Button_1");
    EXPECT_TRUE(engine::Director::instance().isEnding());
    EXPECT_EQ(closed, 1) << "onClose at once, while the panel closes";
    // Read after the press: the file can hold the new limit just if the confirm has saved before
    // ending.
    nlohmann::json file = saved();
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file["depotCapacity"], capacity + 10);
}

TEST_F(DialogTest, QuitDialogFirstButtonOnlyCloses) {
    // Two counters, because both callbacks are passed and just the second may run.
    int confirmed = 0, closed = 0;
    engine::Layer* d = open(PubDialog::QuitDialog([&] { ++confirmed; }, [&] { ++closed; }));
    press(d, "Button_10");
    EXPECT_EQ(confirmed, 0);
    // Checked without stepping any frames, so onClose runs at the press and not at the end of the
    // animation.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(engine::Director::instance().isEnding());
}

TEST_F(DialogTest, DialogsKeepTouchesFromTheScreenBelow) {
    // The top bar's refill button lies outside every dialog's panel; with full energy it opens the
    // one-button notice, so counting that notice's message tells whether a tap got through.
    dataUser::user_data().energy = 100;
    engine::Node* refill = game.findByName("btn_addvits");
    ASSERT_NE(refill, nullptr);
    const engine::Vec2 at = refill->convertToWorldSpace(
        {refill->getContentSize().width / 2, refill->getContentSize().height / 2});
    // Goes through the whole scene at any depth and counts labels by name. Hidden ones count too,
    // so the results are compared with a count taken just before.
    auto refillNotices = [&] {
        int n = 0;
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            n += node->getName() == "Label_27_2_3_1";
            for (auto& k : node->getChildren())
                walk(k.get());
        };
        walk(game.scene());
        return n;
    };
    // Functions again, so that a dialog is built when its turn comes and just one of them stands
    // at a time.
    const std::vector<std::function<engine::LayerPtr()>> dialogs = {
        [] {
            NormalDialogOptions o;
            o.str1 = GAME_MSG_TEXT.TEXT_1;
            o.money = 20;
            return PubDialog::newNormalDialog(o);
        },
        [] {
            MassageDialogOptions o;
            o.str = GAME_TEXT.LJGM;
            return PubDialog::newMassageDialog(o);
        },
        [] {
            return PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_3, {}});
        },
        [] { return PubDialog::newSellDialog(5, {}); },
        [] { return PubDialog::newCatalogueInfoDialog(31); },
    };
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
        // Adds the index to a failure message, since the dialogs in this list have no names.
        SCOPED_TRACE(i);
        engine::Layer* d = open(dialogs[i]());
        // Counted with the dialog already open, because the condition dialog has a label of the
        // same name and would spoil an earlier count.
        const int before = refillNotices();
        game.tap(at.x, at.y);
        // 30 frames outlast the close animations tested here, the longest being about 16, so a
        // dialog that had begun to close at the tap would be gone by the check below.
        game.step(30);
        EXPECT_EQ(refillNotices(), before) << "the tap stays with the dialog";
        EXPECT_EQ(d->getParent(), game.scene()) << "a tap outside the panel leaves the dialog open";
        // Taken away by hand, as the tap must not have closed it and the next one needs a free
        // scene.
        d->removeFromParent();
    }
    // Without a dialog the same tap reaches the button.
    ASSERT_EQ(refillNotices(), 0);
    // This is the counter-check for the loop: if the point missed the button, the taps above would
    // have passed for the wrong reason.
    game.tap(at.x, at.y);
    game.step(2);
    EXPECT_EQ(refillNotices(), 1);
}

TEST_F(DialogTest, ABrokenLayoutFileIsReportedAndTheDialogShowsNothing) {
    // A damaged copy of the shortage notice's layout found before the game's own.
    const std::filesystem::path dir = std::filesystem::path(game.dataDir()) / "broken";
    // The same relative path as the game's own layout, so a search by that path meets this copy.
    std::filesystem::create_directories(dir / "res/cui/newui");
    // The stream is a temporary that closes at the end of the statement, so the broken JSON is on
    // disk before the dialog reads it.
    std::ofstream(dir / "res/cui/newui/xingzuanbuzu_0.json")
        << "{\"root\": {\"type\": \"panel\", \"children\": [";
    auto& files = engine::services().files;
    auto paths = files.searchPaths();
    // Put at the front, because the earlier path has to win; the others stay behind it for the
    // remaining files.
    paths.insert(paths.begin(), dir.string() + "/");
    files.setSearchPaths(paths);

    // The capture covers just the creation of the dialog and has to be ended by GetCapturedStdout,
    // or later output would be swallowed.
    testing::internal::CaptureStdout();
    MassageDialogOptions options;
    options.str = GAME_TEXT.LJFH;
    engine::LayerPtr notice = PubDialog::newMassageDialog(options);
    const std::string console = testing::internal::GetCapturedStdout();
    // The dialog is still returned, as an empty layer and not null, so a caller can add it to the
    // scene as usual.
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getChildrenCount(), 0u);
    // Looks for the layout's name alone, which leaves the wording of the report free.
    EXPECT_NE(console.find("xingzuanbuzu_0"), std::string::npos) << console;
    game.scene()->addChild(notice);
    // Some frames with the empty layer in the scene show that it can be run without its widgets.
    game.step(5);
    EXPECT_TRUE(heard.empty());
}

// --- item cards ---------------------------------------------------------------------------------

struct CatalogueCase {
    // A row of expectations for one item id. A null type or imgShow means that the field is not
    // compared, as for 69.
    int itemId;
    bool equipmentCard;
    const char* type;
    const char* imgShow;
};

TEST_F(DialogTest, CatalogueIdsGetTheirCardAndIcon) {
    // The icons are looked up in the tables while the test runs. Equipment ids are shifted against
    // the equipment table: item 31 is row 1 there.
    const CatalogueCase cases[] = {
        {15, false, GAME_TEXT.CAILIAO, PROPS_RESOUCE_IMG.at(dataProp::getProp(15)->type.value_or(0))},
        {16, false, GAME_TEXT.ZIYUAN, "icon_resource_spar_1.png"},
        {31, true, GAME_TEXT.JITI, EQUIMENT_PLANE_IMG.at(dataProp::getPlayerEquip(1)->icontype)},
        {69, true, nullptr, nullptr},
        {100, false, GAME_TEXT.ZADN, "anniu.png"},
        {101, false, GAME_TEXT.HUDN, "hudunanniu_1.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId);
        EXPECT_EQ(PubDialog::isEquipmentCard(c.itemId), c.equipmentCard);
        auto info = PubDialog::catalogueItemInfo(c.itemId);
        // The result is optional, and an id without an entry, such as 70 below, gives an empty
        // one.
        ASSERT_TRUE(info);
        if (c.type) {
            EXPECT_EQ(info->type, c.type);
        }
        if (c.imgShow) {
            EXPECT_EQ(info->imgShow, c.imgShow);
        }
        // The frame follows from the quality alone, whatever kind of item it is.
        EXPECT_EQ(info->imgBase, N_EQUIMENT_QUARITY_IMG.at(info->quality));

        engine::Layer* card = open(PubDialog::newCatalogueInfoDialog(c.itemId));
        ASSERT_NE(card, nullptr);
        // Only the equipment card has a level line.
        EXPECT_EQ(engine::ui::seekWidgetByName(card, "Label_27_2_3_4_0") != nullptr, c.equipmentCard);
        EXPECT_EQ(textOf(card, "Label_27_2_3_4"), info->type);
        // The first stars up to the quality are shown: for quality 3, stars 1 to 3 are visible and
        // 4 and 5 are hidden.
        for (int i = 1; i <= 5; ++i) {
            static const char* STARS[] = {"Image_5_0_0", "Image_5_1_0", "Image_5_2_0", "Image_5_3_0",
                                          "Image_5_4"};
            EXPECT_EQ(visible(card, STARS[i - 1]), i <= info->quality) << "star " << i;
        }
        // The icon sits in the quality frame.
        auto* frame = engine::ui::seekWidgetByName(card, "Image_2");
        ASSERT_NE(frame, nullptr);
        // Exactly one child, the icon; compare the unknown icon further down, where the frame
        // stays empty.
        EXPECT_EQ(frame->getChildrenCount(), 1u);
        card->removeFromParent();
    }
    // 69 is the last equipment id and 100 the next one used here; for 70 the lookup is empty and
    // the dialog is null, so a caller has to check.
    EXPECT_FALSE(PubDialog::catalogueItemInfo(70));
    EXPECT_EQ(PubDialog::newCatalogueInfoDialog(70), nullptr);
}

TEST_F(DialogTest, EquipmentCardValues) {
    // A catalogue body without a skill: its level range and initial attack.
    auto first = PubDialog::catalogueItemInfo(31);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->level, "Lv1/20");
    EXPECT_EQ(first->attack, "160/s");
    EXPECT_EQ(first->isAttack, 1);
    engine::Layer* card = open(PubDialog::newShowInfoDialog(*first));
    EXPECT_FALSE(visible(card, "Label_18_2"));
    // Without a skill the heading is hidden and the description is a single space, not an empty
    // string.
    EXPECT_EQ(textOf(card, "Label_27_2_3"), " ");
    EXPECT_EQ(textOf(card, "Label_18_2_4"), GAME_TEXT.GONGJI);
    EXPECT_EQ(textOf(card, "Label_27_2_3_5"), "160/s");

    // An owned body at level 25 of a row from 20 with 414 and 11.28 a level: 470.4, fraction dropped.
    EquipmentItem owned;
    owned.id = 4;
    owned.level = 25;
    auto info = PubDialog::equipmentItemInfo(owned);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->level, "Lv25/40");
    EXPECT_EQ(info->attack, "470/s");
    // The description comes from the skill row with this id, and the card opened below must show
    // the same text.
    EXPECT_EQ(info->skillId, 1);
    EXPECT_EQ(info->describe, dataPlayer::getSkill(1)->description);
    engine::Layer* skilled = open(PubDialog::newShowInfoDialog(*info));
    EXPECT_TRUE(visible(skilled, "Label_18_2"));
    EXPECT_EQ(textOf(skilled, "Label_27_2_3"), info->describe);

    // Armor shows life as a plain number.
    for (const auto& [id, row] : PEquip) {
        // Skips ahead to the first armor row; the break below ends the loop after that one.
        if (row.kind != KIND_ARMOR) continue;
        // Catalogue ids are table ids plus the offset, so the row's id is shifted before the
        // lookup.
        auto armor = PubDialog::catalogueItemInfo(id + ITEM_EQUIPMENT_OFFSET);
        ASSERT_TRUE(armor);
        EXPECT_EQ(armor->isAttack, 0);
        // The cast drops the fraction, as the card does, and there is no "/s" behind the number.
        EXPECT_EQ(armor->attack, std::to_string(static_cast<long long>(row.initAttack)));
        engine::Layer* a = open(PubDialog::newShowInfoDialog(*armor));
        EXPECT_EQ(textOf(a, "Label_18_2_4"), GAME_TEXT.SM);
        break;
    }
}

TEST_F(DialogTest, CardWithAnUnknownIconShowsTheFrameAlone) {
    ItemInfo info;
    info.name = "Mystery";
    info.quality = 2;
    // The frame picture is a valid one, so the missing icon is the single thing wrong with this
    // card.
    info.imgBase = N_EQUIMENT_QUARITY_IMG.at(2);
    info.imgShow = "no_such_icon.png";
    engine::Layer* card = open(PubDialog::newShowRMInfoDialog(info));
    auto* frame = engine::ui::seekWidgetByName(card, "Image_2");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getChildrenCount(), 0u);
    // The card closes 0.15 s after its button.
    press(card, "Button_1");
    // At 60 frames a second 0.15 s is 9 frames, so the card is still there after 6 and gone after
    // 10.
    game.step(6);
    EXPECT_EQ(card->getParent(), game.scene());
    game.step(4);
    EXPECT_EQ(card->getParent(), nullptr);
}

} // namespace
