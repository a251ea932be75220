// The task tables: the rows the task screen relies on, copies, and the table checks.
#include "app/tables/dataTask.h"

#include <gtest/gtest.h>

namespace {

// Each chain has its own block of ids, and the level follows from the id: 108 in the second chain
// is level 8. One past the last id, such as 52 or 152, gives nothing.
TEST(TaskTables, RowsOfTheChainsAndDailyTasks) {
    auto last = dataTask::getTask1(51);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->level, 51);
    EXPECT_EQ(last->star, 1);
    EXPECT_EQ(last->coins, 3000);
    EXPECT_EQ(last->diamond, 0);
    EXPECT_FALSE(dataTask::getTask1(52));
    EXPECT_FALSE(dataTask::getTask1(0));
    EXPECT_EQ(dataTask::getTask1(4)->describe, "Finish the stage 4     reward:3000 coins");
    // The two sides of a step in the reward: 1000 coins up to level 15, 500 from 16.
    EXPECT_EQ(dataTask::getTask1(15)->coins, 1000);
    EXPECT_EQ(dataTask::getTask1(16)->coins, 500);

    auto three = dataTask::getTask2(108);
    ASSERT_TRUE(three);
    EXPECT_EQ(three->level, 8);
    EXPECT_EQ(three->star, 3);
    EXPECT_EQ(three->diamond, 20);
    EXPECT_EQ(three->coins, 0);
    EXPECT_EQ(dataTask::getTask2(151)->describe, "Finish the stage 51 in 3 star    reward:20 diamonds");
    EXPECT_FALSE(dataTask::getTask2(152));

    auto armour = dataTask::getTask3(210);
    ASSERT_TRUE(armour);
    EXPECT_EQ(armour->level, 100);
    EXPECT_EQ(armour->coins, 20000);
    EXPECT_EQ(armour->diamond, 40);
    EXPECT_FALSE(dataTask::getTask3(211));

    EXPECT_EQ(dataTask::getTask4(505)->num, 1);
    EXPECT_EQ(dataTask::getTask4(505)->coins, 5000);
    EXPECT_EQ(dataTask::getTask4(505)->diamond, 100);
    EXPECT_EQ(dataTask::getTask5(602)->num, 3);
    EXPECT_EQ(dataTask::getTask5(602)->energy, 30);
    EXPECT_FALSE(dataTask::getTask5(604));

    // Changing the returned row must not reach the table, so 601 is read again afterwards.
    auto copy = dataTask::getTask5(601);
    copy->energy = 0;
    copy->describe.clear();
    EXPECT_EQ(dataTask::getTask5(601)->energy, 20);
    EXPECT_FALSE(dataTask::getTask5(601)->describe.empty());
}

TEST(TaskTables, RealTablesPassAndBrokenChainsFail) {
    TableErrors real;
    dataTask::validateTaskTables(real);
    EXPECT_TRUE(real.empty()) << real.text();

    auto missing = Task2Conf;
    missing.erase(130);
    TableErrors e1;
    // 101 is the chain's first id and 3 the star count its rows must have. The exact error count
    // shows that one gap does not make the rows after it fail too.
    dataTask::checkLevelChain("Task2Conf", missing, 101, 3, e1);
    ASSERT_EQ(e1.all().size(), 1u) << e1.text();
    EXPECT_EQ(e1.all()[0].row, "130");

    auto wrong = Task1Conf;
    // Row 7 must hold level 7 as the chain starts at 1, and row 9 loses its reward. The errors are
    // expected in id order.
    wrong.at(7).level = 8;
    wrong.at(9).coins = 0;
    TableErrors e2;
    dataTask::checkLevelChain("Task1Conf", wrong, 1, 1, e2);
    ASSERT_EQ(e2.all().size(), 2u) << e2.text();
    EXPECT_EQ(e2.all()[0].row, "7");
    EXPECT_EQ(e2.all()[1].row, "9");
}

} // namespace
