/*
 * Lists the tasks, tells how far each one is and pays out the rewards. A task id alone decides its
 * family, and the family picks the table row, the counter in the task state and the kind of
 * reward. lookOf derives the state from counter and row; the list, the badge count and claim all
 * rely on it, so they agree on what can be claimed. claim marks the task and pays in one trade,
 * after which the tapped row is redrawn in place, a chain row with its chain's next task.
 */
#include "app/layers/TaskLayer.h"
#include "app/layers/SaveNotices.h"

#include "AudioUtil.h"
#include "app/TextUtil.h"
#include "app/layers/BackKey.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/Toast.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/Saturating.h"
#include "app/tables/Trade.h"
#include "app/tables/dataTask.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"

#include <algorithm>

namespace TaskLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// A daily counter holds this once today's reward is claimed.
constexpr int CLAIMED = 2000;
// Battle rewards are refused from this value on, and claim caps the energy at it.
constexpr int ENERGY_FULL = 100;
constexpr int REWARD_WRAP = 25;
constexpr float TOAST_SECONDS = 1;

enum class Family { Chain1, Chain2, Chain3, Daily, Battle, None };

// Ids between the ranges, such as 100, 200 or 504's neighbour 506, belong to no family; lookOf
// calls them in progress, so they cannot be claimed.
Family familyOf(int id) {
    if (id >= 1 && id < 100) return Family::Chain1;
    if (id >= 101 && id < 200) return Family::Chain2;
    if (id >= 201 && id < 300) return Family::Chain3;
    if (id >= 501 && id <= 505) return Family::Daily;
    if (id >= 601 && id <= 603) return Family::Battle;
    return Family::None;
}

// Returns a reference so that claim can write through it. Call it with a chain family only:
// whatever is not Chain1 or Chain2 lands on task3.
int& chainCounter(TaskState& t, Family f) {
    return f == Family::Chain1 ? t.task1 : f == Family::Chain2 ? t.task2 : t.task3;
}
int lastRowOf(Family f) {
    return f == Family::Chain1 ? LAST_ROW_1 : f == Family::Chain2 ? LAST_ROW_2 : LAST_ROW_3;
}
// The caller has already narrowed the id to 501..505, so the default case stands for 505.
// battleCounter likewise takes 603 as what is left.
int& dailyCounter(TaskState& t, int id) {
    switch (id) {
    case 501:
        return t.task41;
    case 502:
        return t.task42;
    case 503:
        return t.task43;
    case 504:
        return t.task44;
    default:
        return t.task45;
    }
}
ChallengeCounter& battleCounter(TaskState& t, int id) {
    return id == 601 ? t.task51 : id == 602 ? t.task52 : t.task53;
}

// The chain row's own condition, whether or not it is the current row; false without a row.
bool chainRowMet(Family f, int id) {
    if (f == Family::Chain3) {
        auto row = dataTask::getTask3(id);
        // Strictly greater: a row for level 10 is met once the highest level is 11, not at 10.
        return row && dataUser::getMaxLevel() > row->level;
    }
    auto row = f == Family::Chain1 ? dataTask::getTask1(id) : dataTask::getTask2(id);
    if (!row) return false;
    // A level without a progress entry counts as not met, even if the row asks for 0 stars.
    const LevelProgress* entry = dataUser::getLevels().find(row->level);
    return entry && entry->star >= row->star;
}

struct Reward {
    int coins = 0, diamond = 0, energy = 0;
    std::string message;
};

// Coins and diamonds by the rule of the chain and counted daily rows.
Reward coinsAndDiamonds(int coins, int diamond) {
    Reward r;
    if (diamond > 0 && coins > 0) {
        r.coins = coins;
        r.diamond = diamond;
        r.message = addLineFeedToStrBySize(formatText(GAME_MSG_TEXT.TEXT_44, {coins, diamond}), REWARD_WRAP);
    } else if (diamond > 0) {
        r.diamond = diamond;
        r.message = formatText(GAME_MSG_TEXT.TEXT_25, {diamond});
    } else {
        r.coins = coins;
        r.message = formatText(GAME_MSG_TEXT.TEXT_43, {coins});
    }
    return r;
}

// Empty when the id has no family or its table has no such row; claim then stops without marking
// or paying anything.
std::optional<Reward> rewardOf(int id) {
    switch (familyOf(id)) {
    case Family::Chain1:
        if (auto row = dataTask::getTask1(id)) return coinsAndDiamonds(row->coins, row->diamond);
        break;
    case Family::Chain2:
        if (auto row = dataTask::getTask2(id)) return coinsAndDiamonds(row->coins, row->diamond);
        break;
    case Family::Chain3:
        if (auto row = dataTask::getTask3(id)) return coinsAndDiamonds(row->coins, row->diamond);
        break;
    case Family::Daily:
        if (auto row = dataTask::getTask4(id)) return coinsAndDiamonds(row->coins, row->diamond);
        break;
    case Family::Battle:
        if (auto row = dataTask::getTask5(id)) {
            Reward r;
            r.energy = row->energy;
            r.message = formatText(GAME_MSG_TEXT.TEXT_26, {row->energy});
            return r;
        }
        break;
    case Family::None:
        break;
    }
    return std::nullopt;
}

void showToast(const std::string& text) {
    if (!text.empty()) Toast::show(text, TOAST_SECONDS);
}

// --- the screen ---------------------------------------------------------------------------------------

struct Row {
    engine::ui::WidgetPtr root;
    engine::NodeRef<Widget> description;
    engine::NodeRef<engine::ui::Button> button;
    engine::NodeRef<Widget> buttonLabel;
};

void showLook(Row& row, int id) {
    // The tag is the row's memory of the task it shows. The button's listener reads it at each
    // tap, so one listener serves a chain row as it moves from task to task.
    row.root->setTag(id);
    parts::setString(row.description, describe(id));
    if (!row.button) return;
    const Look look = lookOf(id);
    // In progress hides the button; claimed leaves it visible but dimmed, disabled and without its
    // label; claimable shows all of it.
    row.button->setVisible(look != Look::InProgress);
    row.button->setEnabled(look == Look::Claimable);
    row.button->setBright(look == Look::Claimable);
    if (row.buttonLabel) row.buttonLabel->setVisible(look == Look::Claimable);
}

// A chain row moves on to its chain's next row (or shows the chain as done); a daily row stays.
int shownAfterClaim(int id) {
    switch (familyOf(id)) {
    case Family::Chain1:
        // Read after the claim, when the counter has moved on: claiming row 5 gives 6. If nothing
        // was claimed, the same row comes back.
        return chainRow(1);
    case Family::Chain2:
        return chainRow(2);
    case Family::Chain3:
        return chainRow(3);
    default:
        return id;
    }
}

std::optional<Row> makeRow(int id, const Handlers& handlers) {
    Row row;
    row.root = engine::ui::loadLayout(ROW_LAYOUT);
    if (!row.root) return std::nullopt;
    row.root->setName(ROW_NAME);
    using engine::ui::seekWidget;
    row.description = seekWidget<Widget>(row.root, "Label_11_0");
    row.button = seekWidget<engine::ui::Button>(row.root, "Button_1");
    row.buttonLabel = seekWidget<Widget>(row.root, "BitmapLabel_8");
    // Chain rows swap one picture of the layout for another; daily and battle rows keep the layout
    // as loaded.
    const bool chain =
        familyOf(id) == Family::Chain1 || familyOf(id) == Family::Chain2 || familyOf(id) == Family::Chain3;
    if (chain) {
        if (auto* w = seekWidget<Widget>(row.root, "Image_75")) w->setVisible(true);
        if (auto* w = seekWidget<Widget>(row.root, "Image_74")) w->setVisible(false);
    }
    showLook(row, id);
    if (row.button) {
        // The row is held weakly: it belongs to the list.
        std::weak_ptr<engine::Node> weakRoot = row.root;
        Row handles = row;
        // The button is part of the row, so a root kept in its listener would make the row own
        // itself and never be freed.
        handles.root = nullptr;
        row.button->addClickEventListener([weakRoot, handles, handlers](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            auto root = std::static_pointer_cast<engine::ui::Widget>(weakRoot.lock());
            if (!root) return;
            const int shown = root->getTag();
            const Claim c = claim(shown);
            if (c.outcome == Outcome::NotSaved)
                SaveNotices::showNotSaved();
            else
                showToast(c.message);
            // The captures are const inside the listener, so the root is filled into a copy. The
            // row is redrawn whatever the outcome was.
            Row r = handles;
            r.root = root;
            showLook(r, shownAfterClaim(shown));
            // Runs after each tap on a live row, also when the claim paid nothing; a handler must
            // not take the call as proof of a payment.
            if (handlers.handler2) handlers.handler2();
            newTopLayer::fresh();
        });
    }
    return row;
}

} // namespace

int chainRow(int chain) {
    const Family f = chain == 1 ? Family::Chain1 : chain == 2 ? Family::Chain2 : Family::Chain3;
    const int current = chainCounter(dataUser::getTask(), f);
    // After the last claim the counter stands one past the last row. The cap gives an id that
    // still has a row to show, and lookOf, which compares with the uncapped counter, reports it as
    // claimed.
    return std::min(current, lastRowOf(f));
}

Look lookOf(int id) {
    TaskState& t = dataUser::getTask();
    const Family f = familyOf(id);
    switch (f) {
    case Family::Chain1:
    case Family::Chain2:
    case Family::Chain3: {
        const int current = chainCounter(t, f);
        // The counter holds the id of the chain's current task. At 7, task 6 is claimed, 8 is
        // still in progress, and only 7 is tested against its condition.
        if (id < current) return Look::Claimed;
        if (id > current) return Look::InProgress;
        return chainRowMet(f, id) ? Look::Claimable : Look::InProgress;
    }
    case Family::Daily: {
        auto row = dataTask::getTask4(id);
        const int counter = dailyCounter(t, id);
        // Tested before the target, because the claimed mark of 2000 would also pass `counter >=
        // row->num` and the reward could be taken again.
        if (counter >= CLAIMED) return Look::Claimed;
        return row && counter >= row->num ? Look::Claimable : Look::InProgress;
    }
    case Family::Battle: {
        auto row = dataTask::getTask5(id);
        const ChallengeCounter& counter = battleCounter(t, id);
        // Battle tasks keep a separate flag for the claim, so `num` stays a plain count.
        if (counter.isFinish1) return Look::Claimed;
        return row && counter.num >= row->num ? Look::Claimable : Look::InProgress;
    }
    case Family::None:
        break;
    }
    return Look::InProgress;
}

std::string describe(int id) {
    std::string text;
    switch (familyOf(id)) {
    case Family::Chain1:
        if (auto row = dataTask::getTask1(id)) text = row->describe;
        break;
    case Family::Chain2:
        if (auto row = dataTask::getTask2(id)) text = row->describe;
        break;
    case Family::Chain3:
        if (auto row = dataTask::getTask3(id)) text = row->describe;
        break;
    case Family::Daily:
        if (auto row = dataTask::getTask4(id)) text = row->describe;
        break;
    case Family::Battle:
        if (auto row = dataTask::getTask5(id)) text = row->describe;
        break;
    case Family::None:
        break;
    }
    const std::string word = "reward";
    // Puts each "reward" on a line of its own. In "Win once  reward 50" the word is found at 10,
    // and the two blanks from 8 on become one line break.
    for (std::size_t at = text.find(word); at != std::string::npos;
         at = text.find(word, at + 1 + word.size())) {
        // The blanks before the word would end the line above and wrap into an empty one.
        std::size_t start = at;
        while (start > 0 && text[start - 1] == ' ')
            --start;
        text.replace(start, at - start, "\n");
        // The text may have shrunk, so the position moves to the line break. In the example that
        // is 8, the word now starts at 9, and the next search begins at 8 + 1 + 6 = 15, just past
        // it; otherwise the same word would be found again.
        at = start;
    }
    return text;
}

int getIconNum() {
    int n = 0;
    // A chain adds at most 1, since only its current task can be claimable.
    for (int chain = 1; chain <= 3; ++chain) {
        const int id = chainRow(chain);
        n += lookOf(id) == Look::Claimable;
    }
    for (int id : DAILY_ORDER)
        n += lookOf(id) == Look::Claimable;
    return n;
}

Claim claim(int id) {
    Claim result;
    // Tested at the moment of the claim, whatever the button showed; a second claim of the same
    // task ends here with the default result.
    if (lookOf(id) != Look::Claimable) return result;
    auto reward = rewardOf(id);
    if (!reward) return result;
    const Family f = familyOf(id);
    // Refused before the trade, so the task is not marked and its reward can still be claimed once
    // energy has been spent.
    if (f == Family::Battle && dataUser::getEnergy() >= ENERGY_FULL) {
        result.outcome = Outcome::EnergyFull;
        result.message = GAME_MSG_TEXT.TEXT_19;
        return result;
    }
    // Marking the task and paying for it are one trade: saved apart, a failure between them could
    // lose the reward or let it be paid twice.
    const bool saved = dataUser::trade([&](UserData& u) {
        switch (f) {
        case Family::Chain1:
        case Family::Chain2:
        case Family::Chain3:
            // Past the last row the chain is finished: its id names no row any more.
            chainCounter(u.task, f) = id + 1;
            break;
        case Family::Daily:
            // This overwrites the day's count, which is why lookOf compares the counter with the
            // mark first.
            dailyCounter(u.task, id) = CLAIMED;
            break;
        case Family::Battle:
            battleCounter(u.task, id).isFinish1 = true;
            break;
        case Family::None:
            break;
        }
        saturating::raise(u.coins, reward->coins);
        saturating::raise(u.diamond, reward->diamond);
        // Energy above the cap is lost: 95 with a reward of 10 ends at 100, and the task still
        // counts as claimed.
        u.energy = std::min(ENERGY_FULL, saturating::add(u.energy, reward->energy));
    });
    if (!saved) {
        result.outcome = Outcome::NotSaved;
        return result;
    }
    result.outcome = Outcome::Paid;
    // Set only once the save has succeeded, so the player is not told of a reward that was not
    // kept.
    result.message = reward->message;
    return result;
}

engine::LayerPtr createTaskLayer(Handlers handlers) {
    parts::Loaded d = parts::loadDialog(LAYOUT);
    d.layer->setName(NODE_NAME);
    std::weak_ptr<engine::Layer> layer = d.layer;
    if (auto* panel = parts::find<Widget>(d, "Panel_1")) parts::centre(*panel);
    parts::setString(parts::find<Widget>(d, "Label_18_0_1_0_1"), GAME_MSG_TEXT.TEXT_24);
    if (auto* close = parts::find<Widget>(d, "Button_1")) {
        close->addClickEventListener([layer](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            if (auto l = layer.lock()) l->removeFromParent();
        });
    }
    if (auto* list = parts::find<engine::ui::ListView>(d, "ListView_8")) {
        // The three chains lead in fixed order. The rest follow in three passes over DAILY_ORDER,
        // claimable first and claimed last, keeping that order within each group. The sorting is
        // done once, so a row claimed while the screen is open stays where it is.
        std::vector<int> ids = {chainRow(1), chainRow(2), chainRow(3)};
        for (Look group : {Look::Claimable, Look::InProgress, Look::Claimed})
            for (int id : DAILY_ORDER)
                if (lookOf(id) == group) ids.push_back(id);
        for (int id : ids)
            if (auto row = makeRow(id, handlers)) list->pushBackCustomItem(row->root);
        list->jumpToTop();
    }
    BackKey::toHome(*d.layer);
    return d.layer;
}

} // namespace TaskLayer
