// The helper that screens built from closures share: one build, the back key, the state let go of on
// leaving.
#include "HomeTestEnv.h"

#include "app/layers/ClosureScreen.h"
#include "app/layers/newIndex.h"

namespace {

struct Probe {
    std::weak_ptr<engine::Layer> layer;
    int builds = 0;
    std::shared_ptr<int> held; // stands for the layout and the closures that capture the state
};

class ClosureScreenTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        enterHome();
        game.step(40);
    }
};

TEST_F(ClosureScreenTest, BuildsOnceTakesTheBackKeyAndLetsTheStateGoWhenItLeaves) {
    auto state = std::make_shared<Probe>();
    auto token = std::make_shared<int>(7);
    state->held = token;
    std::weak_ptr<int> heldRef = token;
    token.reset();
    int backs = 0, exits = 0, buildsAtExit = -1;
    auto layer = ClosureScreen::create<Probe>(
        state, {.name = "probe",
                .build = [](const std::shared_ptr<Probe>& s, engine::Layer&) { ++s->builds; },
                .back = [&backs](const std::shared_ptr<Probe>&) { ++backs; },
                .exit =
                    [&](Probe& p) {
                        ++exits;
                        buildsAtExit = p.builds;
                    }});
    std::weak_ptr<Probe> stateRef = state;
    state.reset();
    EXPECT_EQ(layer->getName(), "probe");
    EXPECT_EQ(stateRef.lock()->layer.lock(), layer);
    EXPECT_EQ(stateRef.lock()->builds, 0) << "built before it entered";

    game.scene()->addChild(layer, 5000);
    game.step();
    EXPECT_EQ(stateRef.lock()->builds, 1);
    // On top of the home screen, it takes the back key: no quit dialog opens beneath.
    game.key(engine::KeyCode::Back);
    game.step(5);
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG), nullptr);

    layer->removeFromParent();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(buildsAtExit, 1) << "the exit hook sees the state before it is reset";
    game.step(2);
    EXPECT_TRUE(heldRef.expired()) << "what the state held outlived the screen";
    ASSERT_FALSE(stateRef.expired());
    EXPECT_EQ(stateRef.lock()->builds, 0);

    // Put back, a screen that has left is not built again.
    game.scene()->addChild(layer, 5000);
    game.step();
    EXPECT_EQ(stateRef.lock()->builds, 0);
    layer->removeFromParent();
}

// Without a back of its own the screen keeps the key from what lies beneath and does nothing.
TEST_F(ClosureScreenTest, WithoutABackTheKeyIsKeptAndIgnored) {
    auto layer = ClosureScreen::create<Probe>(std::make_shared<Probe>(), {.name = "probe"});
    game.scene()->addChild(layer, 5000);
    game.step();
    game.key(engine::KeyCode::Back);
    game.step(5);
    EXPECT_EQ(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG), nullptr);
    EXPECT_NE(layer->getParent(), nullptr);
}

} // namespace
